#include "popups/confirm/confirm_popup.hpp"

#include "popups/confirm/confirm_controller.hpp"
#include "popups/confirm/confirm_view.hpp"
#include "ui/scene.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::popups {

void RegisterConfirmPopup(StageOpener& opener) {
  opener.Register<screens::ConfirmParameters>(
      [&opener](ui::Scene& scene, std::optional<screens::ConfirmParameters> params) {
        // Built and wired before the scene wakes, so the controller's Awake finds its view.
        auto& view = scene.Root().CreateChild("View").AddComponent<ConfirmView>();
        auto& controller = scene.Root()
                               .CreateChild("Controller")
                               .AddComponent<ConfirmController>(std::move(params), opener);
        view.controller = &controller;
        controller.view = &view;
        view.Build();
      });
}

}  // namespace tinfold::popups
