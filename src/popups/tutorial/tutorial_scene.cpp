/*
 * Registers a builder that puts a TutorialView under the scene's root; it captures `platform` by
 * reference, so nothing is copied.
 */
#include "popups/tutorial/tutorial_scene.hpp"

#include "popups/tutorial/tutorial_view.hpp"
#include "screens/screen_names.hpp"
#include "ui/scene.hpp"

namespace tinfold::popups {

void RegisterTutorialScene(ui::SceneManager& scenes, TutorialPlatform& platform) {
  scenes.Register(screens::ScreenNames::TutorialScene, [&platform](ui::Scene& scene) {
    scene.Root().CreateChild("TutorialView").AddComponent<TutorialView>(platform);
  });
}

}  // namespace tinfold::popups
