/*
 * Hands the scene manager one builder for each start-up scene; both hold the platform by reference
 * and read it only when a scene is built.
 */
#include "content/loading/startup_scenes.hpp"

#include "content/constants.hpp"
#include "content/loading/entry_controller.hpp"
#include "content/loading/loading_controller.hpp"
#include "content/loading/loading_view.hpp"
#include "ui/scene.hpp"

namespace tinfold::content {

void RegisterStartupScenes(ui::SceneManager& scenes, StartupPlatform& platform) {
  scenes.Register(EntryController::SceneName, [&platform](ui::Scene& scene) {
    scene.Root().CreateChild("EntryController").AddComponent<EntryController>(platform.Preferences);
  });
  scenes.Register(Constants::LoadingScene, [&platform](ui::Scene& scene) {
    auto& view = scene.Root().CreateChild("LoadingView").AddComponent<LoadingView>();
    auto& controller =
        scene.Root().CreateChild("LoadingController").AddComponent<LoadingController>(platform);
    // Each component takes the other's address, so the two are linked only once both exist.
    view.controller = &controller;
    controller.view = &view;
  });
}

}  // namespace tinfold::content
