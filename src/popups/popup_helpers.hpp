#pragma once

#include "screens/screen_names.hpp"
#include "ui/scene.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::popups {

// Closing popups (scenes loaded on top of the current one) and handing the input to
// one scene. Screens are opened through StageOpener.
class PopupHelpers {
 public:
  PopupHelpers() = delete;

  // Unloads the active scene (the popup with the input); afterwards the scene that
  // is active then gets the input.
  static void Close(ui::SceneManager& scenes);
  // Hit-testing on for `scene` only; `scene` becomes the active scene.
  static void SetSceneActive(ui::SceneManager& scenes, ui::Scene& scene);
};

}  // namespace tinfold::popups
