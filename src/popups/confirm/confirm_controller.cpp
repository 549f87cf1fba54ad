#include "popups/confirm/confirm_controller.hpp"

#include "popups/confirm/confirm_view.hpp"

namespace tinfold::popups {

void ConfirmController::Awake() {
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
  opener.ClosePopup();
}

}  // namespace tinfold::popups
