#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "finished/finished_services.hpp"
#include "util/signal.hpp"

namespace tinfold::finished {

// The "Rate Game" popup: five stars, rate and close.
class RateGameController {
 public:
  static constexpr int StarCount = 5;

  RateGameController(FinishedServices services, std::string pictureName)
      : services(services), pictureName(std::move(pictureName)) {}

  // On wake-up: the popup was shown today, whether or not the player rates. The date
  // reaches the store with the player state's next Save().
  void Awake();

  // Star k (0 to 4): stars 0..k active, the rest not; the rating is k + 1.
  void OnStarClick(int k);
  // Usable once a star was pressed: logs, and a five-star rating counts and opens the
  // store page. The popup then thanks the player and closes ThanksSeconds later.
  void OnRateClick();

  static constexpr double ThanksSeconds = 1.6;
  static constexpr const char* ThanksText = "Thank you for rating Tinfold!";
  static constexpr const char* StoreThanksText =
      "Thank you for rating Tinfold! The store page opens in your browser.";
  static constexpr const char* NoStoreThanksText =
      "Thank you for rating Tinfold! No web browser could open the store page.";
  static constexpr double NoStoreSeconds = 4;
  // Told when the thanks changes after it was shown (no browser took the store page).
  std::function<void()> ThanksChanged;
  // The thanks shown once rated; empty before.
  const std::string& Thanks() const { return thanks; }
  void OnCloseClick();

  int Rating() const { return rating; }
  bool RateUsable() const { return rating > 0; }
  const std::array<bool, StarCount>& Stars() const { return stars; }

 private:
  FinishedServices services;
  std::string pictureName;
  int rating = 0;
  std::array<bool, StarCount> stars{};
  std::string thanks;
  platform::ScheduleHandle closing;  // dies with the popup
  content::AliveToken alive;         // the store's verdict may come after the popup
};

}  // namespace tinfold::finished
