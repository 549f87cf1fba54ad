#pragma once

#include <array>
#include <string>

#include "finished/finished_services.hpp"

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
  // store page. Closes.
  void OnRateClick();
  void OnCloseClick();

  int Rating() const { return rating; }
  bool RateUsable() const { return rating > 0; }
  const std::array<bool, StarCount>& Stars() const { return stars; }

 private:
  FinishedServices services;
  std::string pictureName;
  int rating = 0;
  std::array<bool, StarCount> stars{};
};

}  // namespace tinfold::finished
