#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/folders.hpp"
#include "platform/result.hpp"

namespace tinfold::platform {

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment.
std::optional<std::string> ProcessEnvironment(const std::string& name);

// With --data-dir everything is kept in that one folder; else the player's data in
// $XDG_DATA_HOME/tinfold (~/.local/share/tinfold), what the game rebuilds in
// $XDG_CACHE_HOME/tinfold (~/.cache/tinfold), the window's state in
// $XDG_STATE_HOME/tinfold (~/.local/state/tinfold).
struct FolderOptions {
  std::string DataDir;    // --data-dir; empty: $XDG_DATA_HOME/tinfold, else ~/.local/share/tinfold
  std::string AssetsDir;  // --assets; empty: <prefix>/share/tinfold or the build tree's assets/
  EnvironmentLookup Environment = ProcessEnvironment;
  std::string ExecutableDir;  // empty: the folder of the running program
};

// Resolves the folders to absolute paths and creates the data, cache and state folders
// when missing. Fails when one cannot be created or no packaged folder is found.
Result<Folders> LocateFolders(const FolderOptions& options);

// The player's settings file: $XDG_CONFIG_HOME/tinfold/settings.json, else
// ~/.config/tinfold/settings.json; empty when neither can be told.
std::string UserSettingsPath(const EnvironmentLookup& environment = ProcessEnvironment);

// The window's remembered state: window.json in the state folder.
inline std::string WindowStatePath(const Folders& folders) {
  return folders.State + "/window.json";
}
// Where earlier versions kept it: beside the settings file; empty when there is no
// configuration folder.
std::string OldWindowStatePath(const EnvironmentLookup& environment = ProcessEnvironment);

// The user's own configuration folder: $XDG_CONFIG_HOME, else ~/.config; empty when
// neither can be told.
std::string ConfigFolder(const EnvironmentLookup& environment = ProcessEnvironment);

// The running program's absolute path; empty when the system does not say.
std::string RunningProgram();

// Where the user's service manager looks for the user's own units: the configuration
// folder's "systemd/user"; empty when there is no configuration folder.
std::string UserUnitFolder(const EnvironmentLookup& environment = ProcessEnvironment);

}  // namespace tinfold::platform
