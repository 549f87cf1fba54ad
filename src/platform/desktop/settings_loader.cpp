/*
 * Builds the game's settings in layers: struct defaults, then the packaged file, then the player's
 * file. Each layer goes through ApplySettingsJson, which takes a file whole or not at all, so one
 * bad member costs that file's values but not those of the layer below. LoadSettings then
 * completes links and base addresses, once both layers are in. StoreUserSwitch is the way back: it
 * edits the player's JSON itself and never writes out the merged settings.
 */
#include "platform/desktop/settings_loader.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/desktop/atomic_file.hpp"
#include "platform/log.hpp"

namespace tinfold::platform {
namespace {

// A dozen short texts; the file is the player's, so a huge one is refused, not moved.
constexpr std::uint64_t UserFileLimit = 64u << 10;

// An empty address stays empty rather than becoming "/", so it can still be told from one that is
// set.
void EndWithSlash(std::string& url) {
  if (!url.empty() && url.back() != '/') url += '/';
}

// Reads one settings file over `settings`; a missing user file is normal.
void ApplyFile(Settings& settings, const std::string& path, bool mayBeMissing) {
  auto bytes = ReadWholeFile(path, UserFileLimit);
  if (!bytes) {
    // Only an absent optional file is silent; one that is too large or cannot be read is still
    // logged.
    if (!mayBeMissing || bytes.error().Kind != ErrorKind::Missing) {
      LogWarning("settings: ", bytes.error().Message);
    }
    return;
  }
  auto applied = ApplySettingsJson(settings, std::string(bytes->begin(), bytes->end()));
  if (!applied) LogWarning("settings: ", path, " ignored: ", applied.error().Message);
}

}  // namespace

Result<void> ApplySettingsJson(Settings& settings, std::string_view json) {
  // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested
  // below.
  auto document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return Fail("not a JSON object");
  // Members are set on a copy, so an error in a later row leaves the caller's settings untouched.
  Settings changed = settings;
  for (const auto& [name, member] : TextSettings) {
    auto it = document.find(name);
    if (it == document.end()) continue;
    // The message names the member, never its value: some are keys.
    if (!it->is_string()) return Fail(std::string("\"") + name + "\" is not a text");
    changed.*member = it->get<std::string>();
  }
  for (const auto& [name, member] : SwitchSettings) {
    auto it = document.find(name);
    if (it == document.end()) continue;
    if (!it->is_boolean()) return Fail(std::string("\"") + name + "\" is not true or false");
    changed.*member = it->get<bool>();
  }
  for (const auto& number : NumberSettings) {
    auto it = document.find(number.Name);
    if (it == document.end()) continue;
    // Only whole numbers: 5.5 and "5" are refused, as are values outside the range.
    long long value = 0;
    bool inRange = false;
    // This test comes first because is_number_integer() is true for unsigned numbers as well.
    // Comparing before the conversion matters: 18446744073709551615 would turn into -1 as a long
    // long.
    if (it->is_number_unsigned()) {
      const auto u = it->get<unsigned long long>();
      inRange = u <= static_cast<unsigned long long>(number.High);
      value = inRange ? static_cast<long long>(u) : 0;
    } else if (it->is_number_integer()) {
      value = it->get<long long>();
      inRange = true;
    }
    if (!inRange || value < number.Low || value > number.High) {
      return Fail(std::string("\"") + number.Name + "\" is not a whole number from " +
                  std::to_string(number.Low) + " to " + std::to_string(number.High));
    }
    changed.*number.Field = static_cast<int>(value);
  }
  settings = std::move(changed);
  return {};
}

Settings LoadSettings(const Folders& folders, const std::string& userSettingsPath) {
  Settings settings;
  ApplyFile(settings, folders.Packaged + "/settings.json", false);
  if (!userSettingsPath.empty()) {
    ApplyFile(settings, userSettingsPath, true);
    // Read again on its own, because the merged settings no longer tell which file a value came
    // from. A "ReminderOn" of another kind than true or false does not count as an answer.
    if (auto bytes = ReadWholeFile(userSettingsPath, UserFileLimit)) {
      auto document = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
      settings.ReminderAnswered = document.is_object() && document.contains("ReminderOn") &&
                                  document["ReminderOn"].is_boolean();
    }
  }
  // A link without a scheme names a packaged file (the terms page ships with the game).
  for (std::string* link : {&settings.StoreUrl, &settings.TermsUrl}) {
    if (!link->empty() && link->find("://") == std::string::npos) {
      *link = folders.PackagedUrl() + *link;
    }
  }
  if (settings.ContentServerUrl.empty())
    settings.ContentServerUrl = folders.PackagedUrl() + "content/";
  EndWithSlash(settings.ContentServerUrl);
  EndWithSlash(settings.IdentityUrl);
  EndWithSlash(settings.TokenUrl);
  EndWithSlash(settings.DatabaseUrl);
  return settings;
}

Result<void> StoreUserSwitch(const std::string& userSettingsPath, const std::string& name,
                             bool value) {
  if (userSettingsPath.empty()) return Fail("no settings folder");
  // The ordered kind keeps the members in the order the player's file has them; the plain json
  // type would sort them by name.
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  auto bytes = ReadWholeFile(userSettingsPath, UserFileLimit);
  if (bytes) {
    document = nlohmann::ordered_json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
      return Fail(userSettingsPath + " is no JSON object; it is left as it is");
    }
  } else if (bytes.error().Kind != ErrorKind::Missing) {
    // Going on after a failed read would replace the player's file with one that holds this switch
    // alone.
    return std::unexpected(bytes.error());
  }
  document[name] = value;
  std::error_code ec;
  // The error code keeps this call from throwing; the caller learns the outcome from the write
  // below.
  std::filesystem::create_directories(std::filesystem::path(userSettingsPath).parent_path(), ec);
  auto text = document.dump(2) + "\n";
  return WriteFileAtomically(userSettingsPath, Bytes(text.begin(), text.end()));
}

}  // namespace tinfold::platform
