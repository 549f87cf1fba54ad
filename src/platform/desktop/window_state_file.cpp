/*
 * Turns the window's size, place and fullscreen flag into a small JSON file and back. Loading
 * reads the file under a size cap, parses it and gives either a whole valid state or nothing, so a
 * caller needs no error handling for a bad file. Saving makes the parent folders, builds the text
 * and compares it with what is stored before it writes. Both directions share one format, so a
 * member added to the writer needs its check in the parser too.
 */
#include "platform/desktop/window_state_file.hpp"

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <cerrno>

#include "platform/desktop/atomic_file.hpp"
#include "platform/log.hpp"

namespace tinfold::platform {
namespace {

constexpr long long MaxSide = 16384;
// Whole numbers up to this size fit a float exactly, so a place keeps its value through Position
// and back.
constexpr long long MaxPlace = 100000;

// Refuses 540.0 as well as "540", since only a number written without fraction or exponent counts
// as an integer here. The limits passed in must fit an int, because the result is narrowed to one.
Result<int> Whole(const nlohmann::json& document, const char* name, long long low, long long high) {
  auto it = document.find(name);
  if (it == document.end()) return Fail(std::string("\"") + name + "\" is missing");
  if (!it->is_number_integer()) return Fail(std::string("\"") + name + "\" is not a whole number");
  const auto value = it->get<long long>();
  if (value < low || value > high) return Fail(std::string("\"") + name + "\" is out of range");
  return static_cast<int>(value);
}

// Makes every folder of the path's parent; existing ones are fine.
void MakeParents(const std::string& path) {
  // Starts at 1 to skip the root slash: "/a/b/window.json" makes "/a", then "/a/b", and leaves the
  // file name alone.
  for (auto slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

}  // namespace

Result<WindowState> ParseWindowState(std::string_view json) {
  // With exceptions turned off, broken text gives a discarded value instead of a throw.
  auto document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return Fail("not a JSON object");
  WindowState state;
  auto width = Whole(document, "Width", 1, MaxSide);
  if (!width) return std::unexpected(width.error());
  auto height = Whole(document, "Height", 1, MaxSide);
  if (!height) return std::unexpected(height.error());
  state.Width = *width;
  state.Height = *height;
  // One coordinate alone cannot place a window; with neither, Position stays empty.
  const bool hasX = document.contains("X"), hasY = document.contains("Y");
  if (hasX != hasY) return Fail("\"X\" and \"Y\" come together");
  if (hasX) {
    auto x = Whole(document, "X", -MaxPlace, MaxPlace);
    if (!x) return std::unexpected(x.error());
    auto y = Whole(document, "Y", -MaxPlace, MaxPlace);
    if (!y) return std::unexpected(y.error());
    state.Position = Vec2{static_cast<float>(*x), static_cast<float>(*y)};
  }
  // May be missing, unlike the sides: the state then keeps its default.
  if (auto it = document.find("Fullscreen"); it != document.end()) {
    if (!it->is_boolean()) return Fail("\"Fullscreen\" is not true or false");
    state.Fullscreen = it->get<bool>();
  }
  return state;
}

std::string WindowStateJson(const WindowState& state) {
  // Keeps the members in the order they are added, so equal states give equal bytes, which
  // SaveWindowState's comparison relies on.
  nlohmann::ordered_json document;
  document["Width"] = state.Width;
  document["Height"] = state.Height;
  if (state.Position) {
    // Cut to a whole number, 100.7 to 100, because the parser refuses a fraction.
    document["X"] = static_cast<long long>(state.Position->X);
    document["Y"] = static_cast<long long>(state.Position->Y);
  }
  document["Fullscreen"] = state.Fullscreen;
  return document.dump() + "\n";
}

std::optional<WindowState> LoadWindowState(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // The game writes well under a hundred bytes here.
  auto bytes = ReadWholeFile(path, 64u << 10);
  if (!bytes && bytes.error().Kind == ErrorKind::TooLarge) {
    // Moved aside rather than deleted, so its content is kept when the rename succeeds.
    bool kept = RenameFile(path, BrokenPath(path)).has_value();
    LogWarning("window: ", bytes.error().Message, "; the window opens at its default",
               kept ? ", the file is kept as " + BrokenPath(path) : std::string());
    return std::nullopt;
  }
  if (!bytes) {
    struct stat info {};
    // A missing file is the normal first start and stays silent; a file that exists but cannot be
    // read is logged.
    if (::stat(path.c_str(), &info) == 0) LogWarning("window: ", bytes.error().Message);
    return std::nullopt;
  }
  auto state = ParseWindowState(std::string(bytes->begin(), bytes->end()));
  if (!state) {
    LogWarning("window: ", path,
               " ignored, the window opens at its default: ", state.error().Message);
    return std::nullopt;
  }
  return *state;
}

Result<void> SaveWindowState(const std::string& path, const WindowState& state) {
  if (path.empty()) return Fail("no settings folder for the window's state");
  MakeParents(path);
  const std::string text = WindowStateJson(state);
  Bytes bytes(text.begin(), text.end());
  // A window left as it was found writes nothing.
  if (auto stored = ReadWholeFile(path, 64u << 10); stored && *stored == bytes) return {};
  return WriteFileAtomically(path, bytes);
}

}  // namespace tinfold::platform
