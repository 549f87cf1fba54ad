#include "popups/confirm/confirm_controller.hpp"

#include "popups/confirm/confirm_view.hpp"
#include "popups/popup_helpers.hpp"
#include "screens/parameters.hpp"
#include "ui/stage.hpp"

namespace tinfold::popups {

void ConfirmController::Awake() {
  ui::Stage* stage = GetStage();
  if (!stage) return;
  if (auto params = PopupHelpers::TakeParameters<screens::ConfirmParameters>(stage->Scenes())) {
    title = std::move(params->Title);
    description = std::move(params->Description);
    onYes = std::move(params->OnYes);
    onNo = std::move(params->OnNo);
  }
  if (view) view->Show(title, description);
}

void ConfirmController::OnYesClick() {
  // The unload is asynchronous: a second tap before it completes would run the
  // deletion twice and then close the screen below the popup.
  if (closing) return;
  closing = true;
  if (onYes) onYes();
  Close();
}

void ConfirmController::OnNoClick() {
  if (closing) return;
  closing = true;
  if (onNo) onNo();
  Close();
}

void ConfirmController::Close() {
  if (ui::Stage* stage = GetStage()) PopupHelpers::Close(stage->Scenes());
}

}  // namespace tinfold::popups
