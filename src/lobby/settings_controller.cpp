#include "lobby/settings_controller.hpp"

#include "engagement/analytics_events.hpp"

namespace tinfold::lobby {

void SettingsController::OnHelpClick() {
  services.Analytics.LogEvent(engagement::events::Settings, "help", 1);
  services.Screens.ShowPopup(screens::ScreenNames::GameHelpPopup);
}

void SettingsController::OnRateClick() {
  services.Analytics.LogEvent(engagement::events::Settings, "rate_game", 1);
  services.Game.Rate();
}

void SettingsController::OnTOSClick() {
  services.Analytics.LogEvent(engagement::events::Settings, "term_of_services", 1);
  services.Game.TOS();
}

std::string MusicLabel(bool musicOn, bool loadDone) {
  std::string label = std::string("Music: ") + (musicOn ? "OFF" : "ON");
  if (!loadDone) label += " <color=silver><i>(loading)</i></color>";
  return label;
}

}  // namespace tinfold::lobby
