#pragma once

#include <string>
#include <string_view>

#include "platform/folders.hpp"
#include "platform/result.hpp"
#include "platform/settings.hpp"

namespace tinfold::platform {

// Sets the members of `settings` that the JSON object names (the rows of TextSettings,
// SwitchSettings and NumberSettings); unknown members are ignored. A text that is no JSON
// object, or a member of the wrong kind (a number outside its range, too), is an error and
// changes nothing. Values never reach the log.
Result<void> ApplySettingsJson(Settings& settings, std::string_view json);

// The packaged "settings.json" of `folders.Packaged`, then the player's file at
// `userSettingsPath` (when present) key by key over it. A missing or broken file is
// logged and skipped. An empty ContentServerUrl becomes the packaged "content/"
// folder as a file:// address; base addresses get a trailing '/'.
// ReminderAnswered says whether the player's file holds "ReminderOn".
Settings LoadSettings(const Folders& folders, const std::string& userSettingsPath);

// Sets one switch ("ReminderOn") in the player's settings file, keeping every other
// member as it stands; the file and its folder are made when missing, and the file is
// replaced atomically. A file that is no JSON object is the player's to mend: it is
// left as it is and the call fails.
Result<void> StoreUserSwitch(const std::string& userSettingsPath, const std::string& name,
                             bool value);

}  // namespace tinfold::platform
