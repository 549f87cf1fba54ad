#include "finished/rate_game_controller.hpp"

#include "engagement/analytics_events.hpp"
#include "util/date_time.hpp"

namespace tinfold::finished {

void RateGameController::Awake() {
  services.Player.RateDate =
      content::FormatShortDate(content::DateTime::FromLocalTime(services.Clock.Now()));
}

void RateGameController::OnStarClick(int k) {
  if (k < 0 || k >= StarCount) return;
  for (int i = 0; i < StarCount; ++i) stars[static_cast<std::size_t>(i)] = i <= k;
  rating = k + 1;
}

void RateGameController::OnRateClick() {
  if (!RateUsable()) return;
  services.Analytics.LogEvent(engagement::events::RateGame, "rate_game_yes", pictureName);
  if (rating == StarCount) {
    services.Player.RateCount += 1;
    services.Game.Rate();
  }
  services.Screens.ClosePopup();
}

void RateGameController::OnCloseClick() {
  services.Analytics.LogEvent(engagement::events::RateGame, "rate_game_no", pictureName);
  services.Screens.ClosePopup();
}

}  // namespace tinfold::finished
