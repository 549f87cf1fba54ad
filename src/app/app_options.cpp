/*
 * Turns the command line into an AppOptions and builds the help and version texts. ParseOptions
 * walks the arguments once, from left to right, and stops at the first one it cannot accept; the
 * sizes go through ParseScreenSize, which checks each side with ParseInt. Failures come back as a
 * Result with a message, and nothing is printed or opened here. UsageText ends with SettingsHelp,
 * which is built from the settings table.
 */
#include "app/app_options.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "build_info/version.hpp"
#include "platform/settings.hpp"

namespace tinfold::app {
namespace {

// The whole text must be the number: from_chars skips no spaces and takes no plus sign, and the
// end check turns away "12px". Empty text fails too. Both bounds must fit an int, or the cast at
// the end would change the value.
Result<int> ParseInt(const std::string& text, long long low, long long high) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return Fail("not a number from " + std::to_string(low) + " to " + std::to_string(high) + ": '" +
                text + "'");
  }
  return static_cast<int>(value);
}

}  // namespace

// Splits at the first x, so "540x960x2" leaves "960x2" for the height and fails, as does a missing
// side. ParseInt's own message is dropped for one that quotes the whole text.
Result<std::pair<int, int>> ParseScreenSize(const std::string& text) {
  auto x = text.find_first_of("xX");
  if (x == std::string::npos) return Fail("screen size must be WxH, like 540x960: '" + text + "'");
  auto w = ParseInt(text.substr(0, x), 1, 16384);
  auto h = ParseInt(text.substr(x + 1), 1, 16384);
  if (!w || !h) return Fail("screen size must be WxH, like 540x960: '" + text + "'");
  return std::pair{*w, *h};
}

// The defaults in this text are written by hand and must follow AppOptions when they change there.
std::string UsageText() {
  return "usage: tinfold [OPTIONS]\n"
         "\n"
         "Tinfold, a color-by-number painting game.\n"
         "\n"
         "options:\n"
         "  --screen WxH       window size in pixels (default: as the window was left, else "
         "540x960)\n"
         "  --data-dir DIR     folder of the player's data\n"
         "                     (default $XDG_DATA_HOME/tinfold or ~/.local/share/tinfold)\n"
         "  --assets DIR       folder of the packaged files\n"
         "  --headless         run without a window, in game time (needs --script)\n"
         "  --script FILE      commands to run, one a line (see README.md)\n"
         "  --seed N           seed of the game's random numbers\n"
         "  --import PHOTO     open the import screen with this PNG or JPEG photo\n"
         "  --frame-stats      print frame times when the program ends\n"
         "  --no-reminder      turn the daily reminder off and remove its timer\n"
         "  -h, --help         show this text\n"
         "  -V, --version      show the version\n"
         "\n"
         "An option's value may follow it or be joined to it: --screen=1080x1920.\n" +
         SettingsHelp();
}

std::string SettingsHelp() {
  std::string text;
  for (const auto& number : platform::NumberSettings) {
    std::string name = "  " + std::string(number.Name) + " N";
    // Pads to column 21, or by one space after a longer name, so the name and its help never
    // touch.
    name.resize(std::max<std::size_t>(name.size() + 1, 21), ' ');
    // Field is a pointer to member, read from a fresh Settings, so the default shown is the one
    // the program starts with.
    text += name + number.Help + " (" + std::to_string(number.Low) + " to " +
            std::to_string(number.High) + ", default " +
            std::to_string(platform::Settings{}.*number.Field) + ")\n";
  }
  if (text.empty()) return text;
  return "\nnumbers of the settings file ($XDG_CONFIG_HOME/tinfold/settings.json):\n" + text;
}

std::string VersionText() {
  return std::string("tinfold ") + build::Version() + " (commit " + build::Commit() + ")\n";
}

Result<AppOptions> ParseOptions(const std::vector<std::string>& args) {
  AppOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // "--option=value" reads as "--option value"; the value may hold '=' itself.
    std::string arg = args[i];
    std::optional<std::string> attached;
    if (arg.starts_with("--")) {
      if (auto equals = arg.find('='); equals != std::string::npos) {
        attached = arg.substr(equals + 1);
        arg.resize(equals);
      }
    }
    // Moves i past a separate value, so call it at most once for an option. A joined value wins
    // even when empty: "--seed=" gives "" and does not take the next argument.
    auto value = [&]() -> Result<std::string> {
      if (attached) return *attached;
      if (i + 1 >= args.size()) return Fail(arg + " needs a value");
      return args[++i];
    };
    const bool takesValue = arg == "--screen" || arg == "--data-dir" || arg == "--assets" ||
                            arg == "--script" || arg == "--seed" || arg == "--import";
    // Without this, "--headless=no" would switch headless on.
    if (attached && !takesValue) {
      return Fail(arg + " takes no value (see --help)");
    }
    if (arg == "--help" || arg == "-h") {
      options.Help = true;
    } else if (arg == "--version" || arg == "-V") {
      options.Version = true;
    } else if (arg == "--headless") {
      options.Headless = true;
    } else if (arg == "--frame-stats") {
      options.FrameStats = true;
    } else if (arg == "--no-reminder") {
      options.NoReminder = true;
    } else if (takesValue) {
      auto v = value();
      if (!v) return std::unexpected(v.error());
      if (arg == "--screen") {
        auto size = ParseScreenSize(*v);
        if (!size) return std::unexpected(size.error());
        options.ScreenWidth = size->first;
        options.ScreenHeight = size->second;
        options.ScreenGiven = true;
      } else if (arg == "--data-dir") {
        options.DataDir = *v;
      } else if (arg == "--assets") {
        options.Assets = *v;
      } else if (arg == "--script") {
        options.Script = *v;
      } else if (arg == "--import") {
        options.Import = *v;
      } else {
        // Only --seed is left here; another name added to takesValue needs its own branch above.
        // The wider type lets 4294967296 be refused instead of wrapping to 0.
        long long seed = 0;
        auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
        if (ec != std::errc() || end != v->data() + v->size() || seed < 0 || seed > 0xffffffffLL) {
          return Fail("--seed needs a number from 0 to 4294967295: '" + *v + "'");
        }
        options.Seed = static_cast<std::uint32_t>(seed);
      }
    } else {
      return Fail("unknown option '" + arg + "' (see --help)");
    }
  }
  // Help and version skip the check below, so "--headless --help" succeeds without a script.
  if (options.Help || options.Version) return options;
  if (options.Headless && options.Script.empty()) return Fail("--headless needs --script FILE");
  return options;
}

}  // namespace tinfold::app
