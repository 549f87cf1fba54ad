#include "lobby/settings_controller.hpp"

#include <algorithm>

#include "engagement/analytics_events.hpp"
#include "screens/screen_names.hpp"

namespace tinfold::lobby {

SettingsController::~SettingsController() {
  // The service outlives the page: a load that ends later must not call into it.
  if (services.Audio && refresh) services.Audio->LoadDone = nullptr;
}

void SettingsController::Start(std::function<void()> onRefresh) {
  refresh = std::move(onRefresh);
  if (services.Audio) {
    services.Audio->LoadDone = [this] {
      if (refresh) refresh();
    };
  }
  if (refresh) refresh();
}

std::string SettingsController::MusicText() const {
  // Without a music service there is nothing to wait for.
  return MusicLabel(services.Player.MusicOn, !services.Audio || services.Audio->IsLoadDone());
}

void SettingsController::OnMusicClick() {
  services.Player.SetMusicOnOff(!services.Player.MusicOn);
  if (services.Audio) {
    if (services.Player.MusicOn) {
      services.Audio->Play();
    } else {
      services.Audio->Stop();
    }
  }
  if (refresh) refresh();
}

std::string SettingsController::ColorAidText() const {
  return std::string("Color symbols: ") + (services.Player.ColorAid ? "On" : "Off");
}

void SettingsController::OnColorAidClick() {
  services.Player.SetColorAid(!services.Player.ColorAid);
  services.Analytics.LogEvent(engagement::events::Settings, "color_aid",
                              services.Player.ColorAid ? 1 : 0);
  if (refresh) refresh();
}

std::string SettingsController::ThemeText() const {
  static constexpr const char* Names[] = {"System", "Light", "Dark"};
  return std::string("Theme: ") + Names[std::clamp(services.Player.Theme, 0, 2)];
}

void SettingsController::OnThemeClick() {
  services.Player.SetTheme((services.Player.Theme + 1) % 3);
  services.Analytics.LogEvent(engagement::events::Settings, "theme", services.Player.Theme);
  if (ThemeChanged) ThemeChanged(services.Player.Theme);
  // Every screen reads the look as it is built: the lobby opens again on this page.
  services.Screens.LoadScene(screens::ScreenNames::LobbyScene);
}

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
