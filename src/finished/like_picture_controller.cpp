/*
 * Answers the like popup: each choice closes it, yes and no are logged first, and only yes records
 * the like and starts a save.
 */
#include "finished/like_picture_controller.hpp"

#include "engagement/analytics_events.hpp"

namespace tinfold::finished {

void LikePictureController::OnLikeClick() {
  services.Analytics.LogEvent(engagement::events::RateGame, "like_game_yes", pictureName);
  services.Remote.DatabaseTmp.Like(pictureName);
  // The like is entered first so that the save started here finds it.
  services.Remote.DatabaseTmpSaveAsync();
  services.Screens.ClosePopup();
}

void LikePictureController::OnNopeClick() {
  services.Analytics.LogEvent(engagement::events::RateGame, "like_game_no", pictureName);
  services.Screens.ClosePopup();
}

void LikePictureController::OnCloseClick() {
  services.Screens.ClosePopup();
}

}  // namespace tinfold::finished
