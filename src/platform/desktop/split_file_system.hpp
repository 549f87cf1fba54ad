#pragma once

#include <string>
#include <vector>

#include "platform/file_system.hpp"

namespace tinfold::platform {

// The data folder as the game sees it, kept in two folders: the files it rebuilds from
// the package (named by their first path part: "thumbnails", "gamedata.bytes" and the
// ".broken" or ".bak" beside it) live in the cache folder, everything else in the data
// folder. Paths are the same as on one folder, so no screen knows the difference.
class SplitFileSystem final : public FileSystem {
 public:
  using FileSystem::Append;
  using FileSystem::CreateFolder;
  using FileSystem::Delete;
  using FileSystem::DeleteFolder;
  using FileSystem::Exists;
  using FileSystem::ListFolder;
  using FileSystem::ReadAll;
  using FileSystem::ReadRange;
  using FileSystem::Rename;
  using FileSystem::SyncCache;
  using FileSystem::WriteAll;
  using FileSystem::WriteAllKeepingBackup;
  using FileSystem::WriteCache;

  // `cacheNames`: first path parts that belong to the cache ("thumbnails"); a name also
  // takes the files named after it with a '.' and more ("gamedata.bytes.broken").
  SplitFileSystem(FileSystem& data, FileSystem& cache, std::vector<std::string> cacheNames);

  // Which side holds a path.
  bool InCache(const std::string& path) const;

  void ReadAll(const std::string& path, std::function<void(Result<Bytes>)> done) override;
  void ReadAll(const std::string& path, std::uint64_t maxBytes,
               std::function<void(Result<Bytes>)> done) override;
  void ReadRange(const std::string& path, std::uint64_t offset, std::uint64_t length,
                 std::function<void(Result<Bytes>)> done) override;
  void WriteAll(const std::string& path, Bytes data,
                std::function<void(Result<void>)> done) override;
  void WriteAllKeepingBackup(const std::string& path, Bytes data,
                             std::function<void(Result<void>)> done) override;
  // Within one side a rename; from one side to the other a copy, then the delete.
  void Rename(const std::string& from, const std::string& to,
              std::function<void(Result<void>)> done) override;
  void WriteCache(const std::string& path, Bytes data,
                  std::function<void(Result<void>)> done) override;
  // Both sides: a cache write may have gone to either.
  void SyncCache(std::function<void(Result<void>)> done) override;
  void Append(const std::string& path, Bytes data, std::function<void(Result<void>)> done) override;
  void Delete(const std::string& path, std::function<void(Result<void>)> done) override;
  void CreateFolder(const std::string& path, std::function<void(Result<void>)> done) override;
  void ListFolder(const std::string& path,
                  std::function<void(Result<std::vector<std::string>>)> done) override;
  void DeleteFolder(const std::string& path, std::function<void(Result<void>)> done) override;
  void Exists(const std::string& path, std::function<void(bool)> done) override;

 private:
  FileSystem& For(const std::string& path) { return InCache(path) ? cache : data; }

  FileSystem& data;
  FileSystem& cache;
  std::vector<std::string> cacheNames;
};

}  // namespace tinfold::platform
