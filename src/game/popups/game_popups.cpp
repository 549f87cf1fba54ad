/*
 * Gives the opener one builder function for each of the game's three popups. A builder puts a view
 * and a controller on two objects under the scene's root, links them both ways and then builds the
 * view. The gift and information popups also take optional parameters, which go to their
 * controllers.
 */
#include "game/popups/game_popups.hpp"

#include "game/popups/game_help.hpp"
#include "game/popups/gift_help.hpp"
#include "game/popups/information.hpp"
#include "ui/scene.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::popups {

namespace {

// A popup's controller and view on two objects, each holding the other; the controller is
// handed what it needs.
template <class Controller, class View, class... Args>
Controller& Compose(ui::Scene& scene, View*& made, Args&&... args) {
  // Leaves View::Build to the caller, so that more can be set on the pair first; `made` hands the
  // view back for that.
  ui::SceneObject& viewObject = scene.Root().CreateChild("View");
  auto& view = viewObject.AddComponent<View>();
  auto& controller =
      scene.Root().CreateChild("Controller").AddComponent<Controller>(std::forward<Args>(args)...);
  view.controller = &controller;
  controller.view = &view;
  made = &view;
  return controller;
}

}  // namespace

void RegisterGamePopups(StageOpener& opener, const content::ServiceHub& services, bool desktop,
                        PrintPlatform print) {
  opener.Register(GameHelpController::SceneName, [desktop](ui::Scene& scene) {
    ui::SceneObject& viewObject = scene.Root().CreateChild("View");
    auto& view = viewObject.AddComponent<GameHelpView>();
    auto& controller = scene.Root().CreateChild("Controller").AddComponent<GameHelpController>();
    view.controller = &controller;
    controller.view = &view;
    // Must come before Build, which reads the flag once to decide whether to create the key table.
    view.Desktop = desktop;
    view.Build();
  });
  opener.Register<screens::GiftHelpParameters>(
      [&opener, &services](ui::Scene& scene, std::optional<screens::GiftHelpParameters> params) {
        GiftHelpView* view = nullptr;
        // services.Get() runs when the popup is built, not at registration, so the controller gets
        // what the hub holds at that moment.
        Compose<GiftHelpController>(scene, view, std::move(params), services.Get(), opener);
        view->Build();
      });
  opener.Register<screens::InformationParameters>(
      [&opener, &services, print](ui::Scene& scene,
                                  std::optional<screens::InformationParameters> params) {
        InformationView* view = nullptr;
        auto& controller =
            Compose<InformationController>(scene, view, std::move(params), services.Get(), opener);
        controller.print = print;
        // The view learns only whether printing is available; the print platform itself stays with
        // the controller.
        view->Build(static_cast<bool>(print));
      });
}

}  // namespace tinfold::popups
