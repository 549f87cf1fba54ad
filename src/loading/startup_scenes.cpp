/*
 * Gives the opener one builder per start-up scene; each fills the empty scene it is handed, and
 * the loading scene's builder also joins its view and controller.
 */
#include "loading/startup_scenes.hpp"
#include "loading/entry_controller.hpp"
#include "loading/loading_controller.hpp"
#include "loading/loading_view.hpp"
#include "screens/screen_names.hpp"
#include "ui/scene.hpp"

namespace tinfold::content {

void RegisterStartupScenes(popups::StageOpener& opener, StartupPlatform& platform) {
  opener.Register(EntryController::SceneName, [&platform, &opener](ui::Scene& scene) {
    scene.Root()
        .CreateChild("EntryController")
        .AddComponent<EntryController>(platform.Preferences, opener);
  });
  opener.Register(screens::ScreenNames::LoadingScene, [&platform, &opener](ui::Scene& scene) {
    auto& view = scene.Root().CreateChild("LoadingView").AddComponent<LoadingView>();
    auto& controller = scene.Root()
                           .CreateChild("LoadingController")
                           .AddComponent<LoadingController>(platform, opener);
    // Each side holds a bare pointer to the other, so they can be joined only after both
    // components exist.
    view.controller = &controller;
    controller.view = &view;
  });
}

}  // namespace tinfold::content
