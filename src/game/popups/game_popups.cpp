#include "game/popups/game_popups.hpp"

#include "game/popups/game_help.hpp"
#include "game/popups/gift_help.hpp"
#include "game/popups/information.hpp"
#include "ui/scene.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::popups {

namespace {

// A popup's controller and view on two objects, each holding the other.
template <class Controller, class View>
void Compose(ui::Scene& scene) {
  ui::SceneObject& viewObject = scene.Root().CreateChild("View");
  auto& view = viewObject.AddComponent<View>();
  auto& controller = scene.Root().CreateChild("Controller").AddComponent<Controller>();
  view.controller = &controller;
  controller.view = &view;
  view.Build();
}

}  // namespace

void RegisterGamePopups(ui::SceneManager& scenes, bool desktop, PrintPlatform print) {
  scenes.Register(GameHelpController::SceneName, [desktop](ui::Scene& scene) {
    ui::SceneObject& viewObject = scene.Root().CreateChild("View");
    auto& view = viewObject.AddComponent<GameHelpView>();
    auto& controller = scene.Root().CreateChild("Controller").AddComponent<GameHelpController>();
    view.controller = &controller;
    controller.view = &view;
    view.Desktop = desktop;
    view.Build();
  });
  scenes.Register(GiftHelpController::SceneName, Compose<GiftHelpController, GiftHelpView>);
  scenes.Register(InformationController::SceneName, [print](ui::Scene& scene) {
    ui::SceneObject& viewObject = scene.Root().CreateChild("View");
    auto& view = viewObject.AddComponent<InformationView>();
    auto& controller = scene.Root().CreateChild("Controller").AddComponent<InformationController>();
    view.controller = &controller;
    controller.view = &view;
    controller.print = print;
    view.Build(static_cast<bool>(print));
  });
}

}  // namespace tinfold::popups
