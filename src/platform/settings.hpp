#pragma once

#include <array>
#include <string>

namespace tinfold::platform {

// Settings of the installation, read at start-up from the packaged "settings.json"
// and overridden key by key by the player's own settings file. The JSON member
// names are the property names below (texts, true/false for the switches, whole numbers
// within the range of their row in NumberSettings). The keys are secrets: never log or
// show them. The program reads the files once and hands every screen the same object.
struct Settings {
  std::string StoreUrl{};  // the application's page in the store
  std::string TermsUrl{};  // the terms-of-service page
  // Base address of the content server, ending in '/' ("config.txt", "music",
  // "remote_config.json" below it). Default: the packaged "content/" folder as a file:// address.
  std::string ContentServerUrl{};

  // The service project: anonymous sign-in and the shared counters.
  std::string IdentityUrl{};     // base address of the identity service, ending in '/'
  std::string IdentityApiKey{};  // secret
  std::string TokenUrl{};        // base address of the token service, ending in '/'
  std::string DatabaseUrl{};     // base address of the realtime database, ending in '/'

  std::string AttributionDevKey{};  // secret
  std::string AttributionAppId{};

  // The daily reminder; off, the game removes the timer an earlier start set up.
  bool ReminderOn = true;
  // The player's own file holds "ReminderOn": the player was asked (or chose by hand).
  // Until then the game asks before it schedules anything.
  bool ReminderAnswered = false;
  // The mouse's left drag on the picture paints every cell it crosses; false gives
  // it back to moving the picture, as a finger's drag does.
  bool MouseDragPaints = true;
  // Cells the bomb paints on each side of the tapped one: 3 is a 7 × 7 square.
  int BombReach = 3;

  // Without a project the remote services count as unavailable.
  bool HasServiceProject() const {
    return !IdentityUrl.empty() && !IdentityApiKey.empty() && !TokenUrl.empty() &&
           !DatabaseUrl.empty();
  }
};

// The members of the settings file, each with its field: what the loader reads and
// `tinfold --help` lists (the numbers, with their ranges and what they do).
struct TextSetting {
  const char* Name;
  std::string Settings::*Field;
};
struct SwitchSetting {
  const char* Name;
  bool Settings::*Field;
};
struct NumberSetting {
  const char* Name;
  int Settings::*Field;
  int Low, High;
  const char* Help;
};

inline constexpr std::array<TextSetting, 9> TextSettings{{
    {"StoreUrl", &Settings::StoreUrl},
    {"TermsUrl", &Settings::TermsUrl},
    {"ContentServerUrl", &Settings::ContentServerUrl},
    {"IdentityUrl", &Settings::IdentityUrl},
    {"IdentityApiKey", &Settings::IdentityApiKey},
    {"TokenUrl", &Settings::TokenUrl},
    {"DatabaseUrl", &Settings::DatabaseUrl},
    {"AttributionDevKey", &Settings::AttributionDevKey},
    {"AttributionAppId", &Settings::AttributionAppId},
}};

inline constexpr std::array<SwitchSetting, 2> SwitchSettings{{
    {"ReminderOn", &Settings::ReminderOn},
    {"MouseDragPaints", &Settings::MouseDragPaints},
}};

inline constexpr std::array<NumberSetting, 1> NumberSettings{{
    {"BombReach", &Settings::BombReach, 1, 7, "cells the bomb paints on each side of the tap"},
}};

}  // namespace tinfold::platform
