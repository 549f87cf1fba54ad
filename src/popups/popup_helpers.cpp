/*
 * Closes the popup on top and moves the input to the scene that is active after it.
 */
#include "popups/popup_helpers.hpp"

namespace tinfold::popups {

void PopupHelpers::Close(ui::SceneManager& scenes) {
  ui::Scene* active = scenes.ActiveScene();
  if (!active) return;
  scenes.UnloadScene(*active, [&scenes] {
    // Looked up after the unload, which may leave no active scene.
    if (ui::Scene* now = scenes.ActiveScene()) SetSceneActive(scenes, *now);
  });
}

void PopupHelpers::SetSceneActive(ui::SceneManager& scenes, ui::Scene& scene) {
  for (ui::Scene* s : scenes.LoadedScenes()) s->SetHitTestingEnabled(s == &scene);
  scenes.SetActiveScene(scene);
}

}  // namespace tinfold::popups
