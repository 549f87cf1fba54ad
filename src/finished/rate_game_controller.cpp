/*
 * Runs the rating popup from the first star to closing. A star click sets the rating, which the
 * rate click needs before it logs, shows a thanks and starts the closing timer. The thanks text
 * doubles as the flag for having rated, so both the rate and the close click look at it first.
 */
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
  // Clicking k = 2 lights stars 0, 1 and 2 and gives a rating of 3; a later lower click turns the
  // higher stars off again.
  for (int i = 0; i < StarCount; ++i) stars[static_cast<std::size_t>(i)] = i <= k;
  rating = k + 1;
}

void RateGameController::OnRateClick() {
  // A second click while the thanks is shown does nothing, so a rating is logged and counted once.
  if (!RateUsable() || !thanks.empty()) return;
  services.Analytics.LogEvent(engagement::events::RateGame, "rate_game_yes", pictureName);
  const bool store = rating == StarCount;
  thanks = store ? StoreThanksText : ThanksText;
  closing = services.Scheduler.After(ThanksSeconds, [this] { services.Screens.ClosePopup(); });
  // Ratings of 1 to 4 end here: no count and no store page.
  if (!store) return;
  services.Player.RateCount += 1;
  services.Game.Rate(alive.Guard([this](Result<void> opened) {
    if (opened) return;
    // No browser took the store page: said instead, and shown long enough to read.
    thanks = NoStoreThanksText;
    if (ThanksChanged) ThanksChanged();
    closing = services.Scheduler.After(NoStoreSeconds, [this] { services.Screens.ClosePopup(); });
  }));
}

void RateGameController::OnCloseClick() {
  if (!thanks.empty()) {  // rated: the thanks is only cut short
    closing.Cancel();
    return services.Screens.ClosePopup();
  }
  services.Analytics.LogEvent(engagement::events::RateGame, "rate_game_no", pictureName);
  services.Screens.ClosePopup();
}

}  // namespace tinfold::finished
