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

struct FolderOptions {
  std::string DataDir;    // --data-dir; empty: $XDG_DATA_HOME/tinfold, else ~/.local/share/tinfold
  std::string AssetsDir;  // --assets; empty: <prefix>/share/tinfold or the build tree's assets/
  EnvironmentLookup Environment = ProcessEnvironment;
  std::string ExecutableDir;  // empty: the folder of the running program
};

// Resolves both folders to absolute paths and creates the data folder when missing.
// Fails when the data folder cannot be created or no packaged folder is found.
Result<Folders> LocateFolders(const FolderOptions& options);

// The player's settings file: $XDG_CONFIG_HOME/tinfold/settings.json, else
// ~/.config/tinfold/settings.json; empty when neither can be told.
std::string UserSettingsPath(const EnvironmentLookup& environment = ProcessEnvironment);

// The window's remembered state: window.json beside the settings file; empty when
// there is no configuration folder.
std::string WindowStatePath(const EnvironmentLookup& environment = ProcessEnvironment);

// The user's own configuration folder: $XDG_CONFIG_HOME, else ~/.config; empty when
// neither can be told.
std::string ConfigFolder(const EnvironmentLookup& environment = ProcessEnvironment);

// The running program's absolute path; empty when the system does not say.
std::string RunningProgram();

// Where the user's service manager looks for the user's own units: the configuration
// folder's "systemd/user"; empty when there is no configuration folder.
std::string UserUnitFolder(const EnvironmentLookup& environment = ProcessEnvironment);

}  // namespace tinfold::platform
