#pragma once

#include <string>

#include "lobby/lobby_services.hpp"

namespace tinfold::lobby {

// The settings page's buttons that open something: help, rating and the terms page.
// The music button joins when the music service does.
class SettingsController {
 public:
  explicit SettingsController(LobbyServices& services) : services(services) {}

  void OnHelpClick();
  void OnRateClick();
  void OnTOSClick();

 private:
  LobbyServices& services;
};

// The music button's label names what a tap switches to, with a note while the tracks
// are still loading: "Music: OFF" while the music is on.
std::string MusicLabel(bool musicOn, bool loadDone);

}  // namespace tinfold::lobby
