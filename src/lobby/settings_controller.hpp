#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lobby/lobby_services.hpp"
#include "platform/task.hpp"
#include "util/signal.hpp"

namespace tinfold::lobby {

// The settings page's logic: the music switch, the colour aid switch, and the buttons that open
// help, the store page, the terms page and the game's version.
class SettingsController {
 public:
  explicit SettingsController(LobbyServices& services) : services(services) {}
  ~SettingsController();
  SettingsController(const SettingsController&) = delete;
  SettingsController& operator=(const SettingsController&) = delete;

  // Called by the view as it starts, with its Refresh; the music service calls it too
  // when its tracks finish loading.
  void Start(std::function<void()> refresh);
  // The music button's label now.
  std::string MusicText() const;
  // The sound effects button's label, named like the music's: "Sounds: OFF" while on.
  std::string SoundText() const;
  // The colour aid button's label now: its state, "Color symbols: On" or "Off".
  std::string ColorAidText() const;
  // The theme button's label: "Theme: System", "Theme: Light" or "Theme: Dark".
  std::string ThemeText() const;
  // Called with the new choice (0 system, 1 light, 2 dark) before the lobby is built
  // again in the new look.
  std::function<void(int theme)> ThemeChanged;

  void OnMusicClick();
  void OnSoundClick();
  void OnColorAidClick();
  void OnThemeClick();
  void OnHelpClick();
  // Both open their page with the desktop's browser; when none does, the player is told
  // so (and the terms, as shipped, are shown in the game).
  void OnRateClick();
  void OnTOSClick();
  // "About Tinfold": the version and the commit the game is built from.
  void OnAboutClick();

  static constexpr const char* NoBrowserTitle = "No web browser";
  static constexpr const char* TermsTitle = "Terms of Service";

 private:
  // The shipped terms in an alert, where no browser could open them.
  platform::Task<void> ShowShippedTerms();

  LobbyServices& services;
  std::function<void()> refresh;
  content::AliveToken alive;
  platform::FlowHandle terms;  // last: a read in flight ends with the controller
};

// The shipped terms page as the game's rich text: headings bold, paragraphs with their
// spaces collapsed, the page's own title and every other tag left out.
std::string TermsText(std::string_view html);

// The music button's label names what a tap switches to, with a note while the tracks
// are still loading: "Music: OFF" while the music is on.
std::string MusicLabel(bool musicOn, bool loadDone);

}  // namespace tinfold::lobby
