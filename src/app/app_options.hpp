#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.hpp"

namespace tinfold::app {

// The command line of the game.
struct AppOptions {
  int ScreenWidth = 540;
  int ScreenHeight = 960;
  bool ScreenGiven = false;  // --screen: the window's remembered size is not used
  std::string DataDir;       // empty: $XDG_DATA_HOME/tinfold, else ~/.local/share/tinfold
  std::string Assets;        // empty: found beside the program or in the install prefix
  bool Headless = false;
  std::string Script;  // --headless only
  std::optional<std::uint32_t> Seed;
  std::string Import;  // a photo to open in the import screen
  bool FrameStats = false;
  bool NoReminder = false;  // turns the daily reminder off and removes it
  bool Help = false;
  bool Version = false;
};

// Parses argv[1..]; errors name the offending option.
Result<AppOptions> ParseOptions(const std::vector<std::string>& args);
std::string UsageText();
// The whole-number settings of the settings file, with their ranges and defaults, as
// --help ends; empty without any.
std::string SettingsHelp();
// "tinfold 0.1.0 (commit 0123456789ab)": the version and the commit built from, with
// "-modified" when the build had changes not yet committed.
std::string VersionText();

// "540x960" → (540, 960); both sides 1..16384.
Result<std::pair<int, int>> ParseScreenSize(const std::string& text);

}  // namespace tinfold::app
