#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/data_path.hpp"
#include "platform/file_system.hpp"
#include "platform/tasks.hpp"

namespace tinfold::platform {

// A data folder in memory with the rules of the real one: the same path checks, a
// file needs its folder, deleting what is absent succeeds, DeleteFolder removes the
// contents. The work is done at once and `done` arrives through the runner's main
// queue. Header-only and standard C++, so core tests can use it in builds without
// the platform libraries; tests may also look at and change Files() directly, and
// SetCapacity makes the disk fill up.
class MemoryFileSystem final : public FileSystem {
 public:
  using FileSystem::Append;
  using FileSystem::CreateFolder;
  using FileSystem::Delete;
  using FileSystem::DeleteFolder;
  using FileSystem::Exists;
  using FileSystem::ListFolder;
  using FileSystem::ReadAll;
  using FileSystem::ReadRange;
  using FileSystem::WriteAll;
  explicit MemoryFileSystem(TaskRunner& runner) : runner(runner) {}

  void ReadAll(const std::string& path, std::function<void(Result<Bytes>)> done) override {
    ReadAll(path, DefaultReadLimit, std::move(done));
  }
  void ReadAll(const std::string& path, std::uint64_t maxBytes,
               std::function<void(Result<Bytes>)> done) override {
    Deliver(std::move(done), [&]() -> Result<Bytes> {
      auto key = NormalizeDataPath(path);
      if (!key) return std::unexpected(key.error());
      auto it = files.find(*key);
      if (it == files.end()) return Fail("no such file: " + *key, ErrorKind::Missing);
      if (it->second.size() > maxBytes) return TooLarge(*key, it->second.size(), maxBytes);
      return it->second;
    });
  }
  void WriteAll(const std::string& path, Bytes data,
                std::function<void(Result<void>)> done) override {
    Deliver(std::move(done), [&]() { return Put(path, std::move(data), false); });
  }
  void WriteAllKeepingBackup(const std::string& path, Bytes data,
                             std::function<void(Result<void>)> done) override {
    Deliver(std::move(done), [&]() -> Result<void> {
      auto key = NormalizeDataPath(path);
      if (!key) return std::unexpected(key.error());
      auto previous = files.find(*key);
      std::optional<Bytes> kept;
      if (previous != files.end()) kept = previous->second;
      auto written = Put(path, std::move(data), false);
      // The previous file becomes the backup as it stands (a link on disk), no copy.
      if (written && kept) files[BackupPath(*key)] = std::move(*kept);
      return written;
    });
  }
  void Rename(const std::string& from, const std::string& to,
              std::function<void(Result<void>)> done) override {
    Deliver(std::move(done), [&]() -> Result<void> {
      auto source = NormalizeDataPath(from);
      if (!source) return std::unexpected(source.error());
      auto target = NormalizeDataPath(to);
      if (!target) return std::unexpected(target.error());
      auto it = files.find(*source);
      if (it == files.end()) return Fail("no such file: " + *source, ErrorKind::Missing);
      if (folders.contains(*target)) return Fail("is a folder: " + *target);
      if (*source == *target) return {};
      Bytes moved = std::move(it->second);
      files.erase(it);
      files[*target] = std::move(moved);
      return {};
    });
  }
  void Append(const std::string& path, Bytes data,
              std::function<void(Result<void>)> done) override {
    Deliver(std::move(done), [&]() { return Put(path, std::move(data), true); });
  }
  void Delete(const std::string& path, std::function<void(Result<void>)> done) override {
    Deliver(std::move(done), [&]() -> Result<void> {
      auto key = NormalizeDataPath(path);
      if (!key) return std::unexpected(key.error());
      if (folders.contains(*key)) return Fail("is a folder: " + *key);
      files.erase(*key);
      return {};
    });
  }
  void CreateFolder(const std::string& path, std::function<void(Result<void>)> done) override {
    Deliver(std::move(done), [&]() -> Result<void> {
      auto key = NormalizeDataPath(path, true);
      if (!key) return std::unexpected(key.error());
      // Every prefix becomes a folder, as with "mkdir -p".
      for (std::size_t at = 0; at != std::string::npos && !key->empty();) {
        at = key->find('/', at + 1);
        auto prefix = key->substr(0, at);
        if (files.contains(prefix)) return Fail("is a file: " + prefix);
        folders.insert(prefix);
      }
      return {};
    });
  }
  void ListFolder(const std::string& path,
                  std::function<void(Result<std::vector<std::string>>)> done) override {
    Deliver(std::move(done), [&]() -> Result<std::vector<std::string>> {
      auto key = NormalizeDataPath(path, true);
      if (!key) return std::unexpected(key.error());
      if (!key->empty() && !folders.contains(*key)) return Fail("no such folder: " + *key);
      std::set<std::string> names;
      auto collect = [&](const std::string& entry) {
        if (auto name = ChildName(*key, entry)) names.insert(*name);
      };
      for (const auto& [entry, bytes] : files) collect(entry);
      for (const auto& entry : folders) collect(entry);
      return std::vector<std::string>(names.begin(), names.end());
    });
  }
  void DeleteFolder(const std::string& path, std::function<void(Result<void>)> done) override {
    Deliver(std::move(done), [&]() -> Result<void> {
      auto key = NormalizeDataPath(path);
      if (!key) return std::unexpected(key.error());
      if (files.contains(*key)) return Fail("is a file: " + *key);
      auto inside = [&](const std::string& entry) {
        return entry == *key || entry.starts_with(*key + "/");
      };
      std::erase_if(files, [&](const auto& entry) { return inside(entry.first); });
      std::erase_if(folders, [&](const auto& entry) { return inside(entry); });
      return {};
    });
  }
  void Exists(const std::string& path, std::function<void(bool)> done) override {
    Deliver(std::move(done), [&]() {
      auto key = NormalizeDataPath(path, true);
      return key && (key->empty() || files.contains(*key) || folders.contains(*key));
    });
  }

  // Entries added here bypass the checks in Put: use normalized keys, or lookups will miss them,
  // and note that no parent folder is created.
  std::map<std::string, Bytes>& Files() { return files; }
  const std::set<std::string>& Folders() const { return folders; }

  // The disk holds at most `bytes` of file content (all files together); a write or
  // append that would pass it fails with ErrorKind::DiskFull and changes nothing.
  // Renames take no space. No value: no limit.
  void SetCapacity(std::optional<std::size_t> bytes) { capacity = bytes; }
  std::size_t UsedBytes() const {
    std::size_t used = 0;
    for (const auto& [path, bytes] : files) used += bytes.size();
    return used;
  }

 private:
  // `work` runs while the capture is built, before anything is posted, so callers' lambdas may
  // capture their arguments by reference. The posted closure holds just `done` and the result, not
  // this object.
  template <class T, class Work>
  void Deliver(std::function<void(T)> done, Work work) {
    runner.PostToMain(
        [done = std::move(done), result = work()]() mutable { done(std::move(result)); });
  }

  Result<void> Put(const std::string& path, Bytes data, bool append) {
    auto key = NormalizeDataPath(path);
    if (!key) return std::unexpected(key.error());
    if (folders.contains(*key)) return Fail("is a folder: " + *key);
    auto slash = key->rfind('/');
    if (slash != std::string::npos && !folders.contains(key->substr(0, slash))) {
      return Fail("no such folder: " + key->substr(0, slash));
    }
    if (capacity) {
      auto it = files.find(*key);
      std::size_t before = it == files.end() ? 0 : it->second.size();
      std::size_t after = append ? before + data.size() : data.size();
      // An atomic replace needs room for the new file while the old one still stands.
      std::size_t needed = UsedBytes() + (append ? after - before : after);
      if (needed > *capacity)
        return Fail("cannot write " + *key + ": No space left on device", ErrorKind::DiskFull);
    }
    auto& file = files[*key];
    if (append) {
      file.insert(file.end(), data.begin(), data.end());
    } else {
      file = std::move(data);
    }
    return {};
  }

  // The name of `entry` when it sits directly inside `folder` ("" = the root).
  static std::optional<std::string> ChildName(const std::string& folder, const std::string& entry) {
    // With folder "a", entry "a/b" yields "b", while "a/b/c" is too deep and "ab" lacks the
    // prefix.
    std::string prefix = folder.empty() ? "" : folder + "/";
    if (!entry.starts_with(prefix) || entry.size() == prefix.size()) return std::nullopt;
    auto rest = entry.substr(prefix.size());
    if (rest.find('/') != std::string::npos) return std::nullopt;
    return rest;
  }

  TaskRunner& runner;
  std::map<std::string, Bytes> files;
  std::set<std::string> folders;
  std::optional<std::size_t> capacity;
};

}  // namespace tinfold::platform
