/*
 * Hands the opener a builder for AlertParameters that puts an AlertView under the scene root;
 * empty params are passed on, and the view then closes the popup.
 */
#include "popups/alert/alert_popup.hpp"

#include "popups/alert/alert_view.hpp"
#include "ui/scene.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::popups {

void RegisterAlertPopup(StageOpener& opener) {
  opener.Register<screens::AlertParameters>(
      [&opener](ui::Scene& scene, std::optional<screens::AlertParameters> params) {
        scene.Root()
            .CreateChild(screens::AlertParameters::Screen)
            .AddComponent<AlertView>(std::move(params), opener);
      });
}

}  // namespace tinfold::popups
