/*
 * Moves files from an older folder layout into the separate cache and state folders.
 * MigrateFolderLayout picks the top-level entries of the data folder that IsCachePath accepts,
 * then the old window state, and hands each to a Mover, which walks folders and counts the files
 * it moved. A file that fails is logged and left behind without stopping the rest, so a later run
 * can try it again.
 */
#include "platform/desktop/folder_migration.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/desktop/atomic_file.hpp"
#include "platform/log.hpp"

namespace tinfold::platform {
namespace fs = std::filesystem;

namespace {

class Mover {
 public:
  explicit Mover(const FolderMigration& migration) : migration(migration) {}

  // A file or a whole folder, file by file; a folder goes once it is empty.
  void Move(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is moved as a single entry and
    // its target is not walked.
    if (fs::is_directory(fs::symlink_status(from, ec))) {
      fs::create_directories(to, ec);
      for (const auto& entry : fs::directory_iterator(from, ec)) {
        Move(entry.path(), to / entry.path().filename());
      }
      fs::remove(from, ec);  // fails, as it should, while something is left in it
      return;
    }
    if (MoveFile(from, to)) {
      ++moved;
    } else {
      LogWarning("folders: ", from.string(), " stays where it is");
    }
  }

  int moved = 0;

 private:
  bool Rename(const fs::path& from, const fs::path& to) {
    return (migration.RenameFile ? migration.RenameFile(from.c_str(), to.c_str())
                                 : std::rename(from.c_str(), to.c_str())) == 0;
  }

  // The original is the newer: a copy an interrupted move left at the target is replaced.
  bool MoveFile(const fs::path& from, const fs::path& to) {
    errno = 0;
    if (Rename(from, to)) return true;
    if (errno != EXDEV) return false;
    auto bytes = ReadWholeFile(from.string(), UINT64_MAX);
    if (!bytes) return false;
    if (!WriteFileAtomically(to.string(), *bytes, Durability::Cache)) return false;
    std::error_code ec;
    // The original goes only after the copy is written. If removing it fails, the move counts as
    // failed and the next run replaces the copy.
    fs::remove(from, ec);
    return !ec;
  }

  const FolderMigration& migration;
};

}  // namespace

bool IsCachePath(const std::string& path, const std::vector<std::string>& cacheNames) {
  // For the name "gamedata.bytes", "gamedata.bytes.broken" matches because character 14 is '.',
  // while "gamedata.bytesx" does not.
  const std::string first = path.substr(0, path.find('/'));
  return std::ranges::any_of(cacheNames, [&](const std::string& name) {
    return first == name || (first.starts_with(name) && first[name.size()] == '.');
  });
}

int MigrateFolderLayout(const Folders& folders, const FolderMigration& migration) {
  Mover mover(migration);
  std::error_code ec;
  if (folders.Cache != folders.Data) {
    // Collected before the first move, so that the folder is not changed while it is being listed.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folders.Data, ec)) {
      auto name = entry.path().filename().string();
      if (!name.starts_with(TemporaryFilePrefix) && IsCachePath(name, migration.CacheNames)) {
        names.push_back(name);
      }
    }
    for (const auto& name : names) {
      mover.Move(fs::path(folders.Data) / name, fs::path(folders.Cache) / name);
    }
  }
  if (!migration.OldWindowState.empty() && folders.State != folders.Data) {
    auto target = fs::path(folders.State) / "window.json";
    // A state this version wrote already is the newer one.
    if (fs::exists(migration.OldWindowState, ec) && !fs::exists(target, ec)) {
      mover.Move(migration.OldWindowState, target);
    }
  }
  if (mover.moved > 0) {
    LogInfo("folders: ", mover.moved, " file(s) of an earlier version moved to ", folders.Cache,
            " and ", folders.State);
  }
  return mover.moved;
}

}  // namespace tinfold::platform
