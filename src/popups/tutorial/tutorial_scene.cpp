/*
 * Registers the tutorial scene, whose builder adds one TutorialView; it captures both arguments by
 * reference and uses them when the scene is built.
 */
#include "popups/tutorial/tutorial_scene.hpp"

#include "popups/tutorial/tutorial_view.hpp"
#include "screens/screen_names.hpp"
#include "ui/scene.hpp"

namespace tinfold::popups {

void RegisterTutorialScene(StageOpener& opener, TutorialPlatform& platform) {
  opener.Register(screens::ScreenNames::TutorialScene, [&platform, &opener](ui::Scene& scene) {
    scene.Root().CreateChild("TutorialView").AddComponent<TutorialView>(platform, opener);
  });
}

}  // namespace tinfold::popups
