#pragma once

#include <memory>
#include <string>

#include "platform/file_system.hpp"
#include "platform/tasks.hpp"

namespace tinfold::platform {

class PathQueue;

// The persistent data folder on a POSIX file system. Work runs on the runner's
// workers, one path at a time: every call on a path (read, write, append, delete,
// folder calls) waits for the earlier calls on that same path, so writes land in
// the order they were started and a read sees the writes started before it.
// Deleting an absent file or folder succeeds; DeleteFolder removes the contents too.
class PosixFileSystem final : public FileSystem {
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
  // `root` is the data folder (absolute); it must exist.
  PosixFileSystem(std::string root, TaskRunner& runner);
  ~PosixFileSystem() override;

  void ReadAll(const std::string& path, std::function<void(Result<Bytes>)> done) override;
  void ReadAll(const std::string& path, std::uint64_t maxBytes,
               std::function<void(Result<Bytes>)> done) override;
  void ReadRange(const std::string& path, std::uint64_t offset, std::uint64_t length,
                 std::function<void(Result<Bytes>)> done) override;
  void WriteAll(const std::string& path, Bytes data,
                std::function<void(Result<void>)> done) override;
  void WriteAllKeepingBackup(const std::string& path, Bytes data,
                             std::function<void(Result<void>)> done) override;
  // Runs in the queue of `from`: ordered with the reads and writes of the file moved.
  void Rename(const std::string& from, const std::string& to,
              std::function<void(Result<void>)> done) override;
  void WriteCache(const std::string& path, Bytes data,
                  std::function<void(Result<void>)> done) override;
  // One syncfs of the data folder's file system.
  void SyncCache(std::function<void(Result<void>)> done) override;
  void Append(const std::string& path, Bytes data, std::function<void(Result<void>)> done) override;
  void Delete(const std::string& path, std::function<void(Result<void>)> done) override;
  void CreateFolder(const std::string& path, std::function<void(Result<void>)> done) override;
  void ListFolder(const std::string& path,
                  std::function<void(Result<std::vector<std::string>>)> done) override;
  void DeleteFolder(const std::string& path, std::function<void(Result<void>)> done) override;
  void Exists(const std::string& path, std::function<void(bool)> done) override;

  const std::string& Root() const { return root; }

 private:
  // Runs `work(absolutePath)` in the path's queue and hands its result to `done` on
  // the main thread; a rejected path fails at once, without touching the disk.
  template <class T>
  void Run(const std::string& path, bool allowRoot, std::function<T(const std::string&)> work,
           std::function<void(T)> done);

  std::string root;
  TaskRunner& runner;
  std::shared_ptr<PathQueue> queue;
};

}  // namespace tinfold::platform
