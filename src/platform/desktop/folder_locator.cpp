/*
 * Works out where the game keeps its files and where its packaged data lies, from the options,
 * environment variables, the home folder and the program's own location. LocateFolders settles the
 * data, cache and state folders first, creates them, and only then searches for the packaged
 * folder, so those three can exist even when it fails. The functions at the end derive
 * configuration paths from ConfigFolder and create nothing.
 */
#include "platform/desktop/folder_locator.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

// The packaged folder of an installed program, relative to the folder of the program.
#ifndef TINFOLD_DATA_FROM_BIN
#define TINFOLD_DATA_FROM_BIN "../share/tinfold"
#endif

namespace tinfold::platform {
namespace fs = std::filesystem;

namespace {

// lexically_normal resolves ".." in the text alone, without following links, and may leave a
// trailing slash, which the callers strip. When fs::absolute fails, the path stays as given, only
// normalised.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  auto absolute = fs::absolute(path, ec);
  return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An empty HOME counts as unset; the user database is then asked for the real user's home,
// whatever lookup was passed in.
std::string HomeFolder(const EnvironmentLookup& environment) {
  if (auto home = environment("HOME"); home && !home->empty()) return *home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

// XDG base folders count only when absolute; a relative one is to be ignored.
std::optional<std::string> XdgFolder(const EnvironmentLookup& environment, const char* name) {
  auto value = environment(name);
  if (value && !value->empty() && value->front() == '/') return value;
  return std::nullopt;
}

std::string ExecutableFolder() {
  auto self = RunningProgram();
  return self.empty() ? self : fs::path(self).parent_path().string();
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

std::string RunningProgram() {
  std::error_code ec;
  auto self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

std::optional<std::string> ProcessEnvironment(const std::string& name) {
  // Copied at once, since a later change of the environment may invalidate getenv's pointer. A
  // variable set to nothing gives an empty string, not nullopt.
  if (const char* value = std::getenv(name.c_str())) return std::string(value);
  return std::nullopt;
}

Result<Folders> LocateFolders(const FolderOptions& options) {
  Folders folders;
  if (!options.DataDir.empty()) {
    folders.Data = Absolute(options.DataDir);
  } else if (auto xdg = XdgFolder(options.Environment, "XDG_DATA_HOME")) {
    folders.Data = *xdg + "/tinfold";
  } else if (auto home = HomeFolder(options.Environment); !home.empty()) {
    folders.Data = home + "/.local/share/tinfold";
  } else {
    return Fail("no data folder: neither --data-dir, XDG_DATA_HOME nor a home folder is set");
  }
  folders.Data = WithoutTrailingSlash(folders.Data);
  if (!options.DataDir.empty()) {
    // MigrateFolderLayout compares these as strings; equal ones mean there is nothing to move.
    folders.Cache = folders.State = folders.Data;
  } else {
    auto home = HomeFolder(options.Environment);
    // XDG_CACHE_HOME=/var/c/ gives /var/c/tinfold; unset or relative, with the home /home/a, it
    // gives /home/a/.cache/tinfold.
    auto base = [&](const char* variable, const char* fallback) {
      if (auto xdg = XdgFolder(options.Environment, variable)) {
        return WithoutTrailingSlash(*xdg) + "/tinfold";
      }
      // Without a home folder the data folder's own place is the only one known.
      return home.empty() ? folders.Data : home + fallback;
    };
    folders.Cache = base("XDG_CACHE_HOME", "/.cache/tinfold");
    folders.State = base("XDG_STATE_HOME", "/.local/state/tinfold");
  }
  for (const auto& [folder, what] :
       {std::pair{&folders.Data, "data"}, std::pair{&folders.Cache, "cache"},
        std::pair{&folders.State, "state"}}) {
    std::error_code ec;
    fs::create_directories(*folder, ec);
    // A folder that is already there is no error for create_directories, so each start may run
    // this again.
    if (ec || !IsFolder(*folder)) {
      return Fail(std::string("cannot create the ") + what + " folder " + *folder +
                  (ec ? ": " + ec.message() : std::string(": not a folder")));
    }
    // The player's own: nobody else needs to read it.
    ::chmod(folder->c_str(), 0700);
  }

  if (!options.AssetsDir.empty()) {
    // A folder named by the caller is final: when it is missing the call fails, and the candidates
    // below are not tried.
    folders.Packaged = WithoutTrailingSlash(Absolute(options.AssetsDir));
    if (!IsFolder(folders.Packaged)) return Fail("no packaged folder at " + folders.Packaged);
    return folders;
  }
  // An installed program finds <prefix>/share/tinfold beside its bin/; one run from
  // the build tree finds the source tree's assets/.
  std::string executableDir =
      options.ExecutableDir.empty() ? ExecutableFolder() : options.ExecutableDir;
  std::vector<std::string> candidates;
  // With the default macro, /usr/bin gives /usr/bin/../share/tinfold, which Absolute shortens to
  // /usr/share/tinfold once the folder is found.
  if (!executableDir.empty()) candidates.push_back(executableDir + "/" + TINFOLD_DATA_FROM_BIN);
#ifdef TINFOLD_BUILD_ASSETS_DIR
  candidates.push_back(TINFOLD_BUILD_ASSETS_DIR);
#endif
#ifdef TINFOLD_INSTALL_DATA_DIR
  candidates.push_back(TINFOLD_INSTALL_DATA_DIR);
#endif
  // The first folder that exists wins, so the order of the candidates is their priority.
  for (const auto& candidate : candidates) {
    if (IsFolder(candidate)) {
      folders.Packaged = WithoutTrailingSlash(Absolute(candidate));
      return folders;
    }
  }
  std::string tried;
  for (const auto& candidate : candidates) tried += " " + candidate;
  return Fail("no packaged folder found (tried" + tried + "); use --assets DIR");
}

std::string ConfigFolder(const EnvironmentLookup& environment) {
  if (auto xdg = XdgFolder(environment, "XDG_CONFIG_HOME")) return WithoutTrailingSlash(*xdg);
  if (auto home = HomeFolder(environment); !home.empty()) return home + "/.config";
  return {};
}

std::string UserSettingsPath(const EnvironmentLookup& environment) {
  auto config = ConfigFolder(environment);
  // Without a configuration folder the result stays empty; appending would name a path at the root
  // of the file system.
  return config.empty() ? config : config + "/tinfold/settings.json";
}

std::string OldWindowStatePath(const EnvironmentLookup& environment) {
  auto config = ConfigFolder(environment);
  return config.empty() ? config : config + "/tinfold/window.json";
}

std::string UserUnitFolder(const EnvironmentLookup& environment) {
  auto config = ConfigFolder(environment);
  return config.empty() ? config : config + "/systemd/user";
}

}  // namespace tinfold::platform
