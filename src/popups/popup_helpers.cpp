/*
 * Moves the input between stacked scenes: showing and closing both end in SetSceneActive, once the
 * load or unload has finished.
 */
#include "popups/popup_helpers.hpp"

#include <string>

namespace tinfold::popups {

void PopupHelpers::Show(ui::SceneManager& scenes, std::string_view name) {
  scenes.LoadScene(name, ui::LoadMode::Additive,
                   [&scenes](ui::Scene& scene) { SetSceneActive(scenes, scene); });
}

void PopupHelpers::Close(ui::SceneManager& scenes) {
  ui::Scene* active = scenes.ActiveScene();
  if (!active) return;
  scenes.UnloadScene(*active, [&scenes] {
    // Asked for again here, because the scene captured above has just been unloaded and there may
    // be no other.
    if (ui::Scene* now = scenes.ActiveScene()) SetSceneActive(scenes, *now);
  });
}

void PopupHelpers::SetSceneActive(ui::SceneManager& scenes, ui::Scene& scene) {
  for (ui::Scene* s : scenes.LoadedScenes()) s->SetHitTestingEnabled(s == &scene);
  scenes.SetActiveScene(scene);
}

}  // namespace tinfold::popups
