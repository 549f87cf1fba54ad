#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/folders.hpp"

namespace tinfold::platform {

// Whether a data path belongs to the cache folder: its first part is one of `cacheNames`,
// or one of them followed by '.' and more ("gamedata.bytes.broken").
bool IsCachePath(const std::string& path, const std::vector<std::string>& cacheNames);

struct FolderMigration {
  std::vector<std::string> CacheNames;  // what moves from the data to the cache folder
  std::string OldWindowState;           // where earlier versions kept window.json; empty: none
  // rename(2); tests stand in a failure across file systems (EXDEV).
  std::function<int(const char* from, const char* to)> RenameFile;
};

// Moves what earlier versions kept in the data folder to this version's folders: the
// files rebuilt from the package to the cache folder, the window's state to the state
// folder. File by file, each renamed (copied to a temporary name and renamed into place
// across file systems) before its original goes, so a run cut short loses nothing and
// the next start goes on where it stopped; a start with nothing left to move changes
// nothing. Nothing is done when the cache folder is the data folder (--data-dir).
// Returns how many files moved; failures are logged and the file stays where it was.
int MigrateFolderLayout(const Folders& folders, const FolderMigration& migration);

}  // namespace tinfold::platform
