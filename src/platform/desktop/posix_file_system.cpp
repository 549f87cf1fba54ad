/*
 * Carries out asynchronous file calls below one root folder. Each call on a path goes through Run,
 * which normalises the path, queues the work under it in the PathQueue and posts the result to the
 * main thread. SyncCache bypasses the queues and goes straight to a worker. Order holds only
 * between calls with the same normalised path: a folder and a file inside it have different keys
 * and may be worked on at the same time.
 */
#include "platform/desktop/posix_file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/data_path.hpp"
#include "platform/desktop/atomic_file.hpp"
#include "platform/desktop/path_queue.hpp"

namespace tinfold::platform {
namespace fs = std::filesystem;

namespace {

Result<void> Unless(const std::error_code& ec, const std::string& what, const std::string& path) {
  if (ec) return Fail(what + " " + path + ": " + ec.message());
  return {};
}

// Follows links, and is false for a path that does not exist, so a write to a new file passes the
// check.
bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// The queue has to be owned by a shared_ptr, because PathQueue::Add calls shared_from_this. The
// body says this->root since the parameter of the same name has been moved from.
PosixFileSystem::PosixFileSystem(std::string root, TaskRunner& runner)
    : root(std::move(root)), runner(runner), queue(std::make_shared<PathQueue>(runner)) {
  while (this->root.size() > 1 && this->root.back() == '/') this->root.pop_back();
}

// Does not wait for queued work. The jobs own the queue and copies of their paths but hold the
// runner by reference, so the runner must outlive them.
PosixFileSystem::~PosixFileSystem() = default;

template <class T>
void PosixFileSystem::Run(const std::string& path, bool allowRoot,
                          std::function<T(const std::string&)> work, std::function<void(T)> done) {
  auto key = NormalizeDataPath(path, allowRoot);
  if (!key) {
    T rejected;
    if constexpr (std::is_same_v<T, bool>) {
      rejected = false;
    } else {
      rejected = std::unexpected(key.error());
    }
    // A rejected path is answered through the runner like any other result, but skips the queue,
    // so it may be answered before earlier calls.
    runner.PostToMain([done = std::move(done), rejected = std::move(rejected)]() mutable {
      done(std::move(rejected));
    });
    return;
  }
  // With the root /d, the key "saves/a.json" becomes /d/saves/a.json; an empty key is the root
  // itself.
  std::string absolute = key->empty() ? root : root + "/" + *key;
  queue->Add(*key, [&runner = runner, absolute = std::move(absolute), work = std::move(work),
                    done = std::move(done)]() mutable {
    // Held by a shared_ptr so that the inner lambda, which is not mutable, can still move the
    // result out instead of copying the bytes.
    auto result = std::make_shared<T>(work(absolute));
    runner.PostToMain([done = std::move(done), result] { done(std::move(*result)); });
  });
}

void PosixFileSystem::ReadAll(const std::string& path, std::function<void(Result<Bytes>)> done) {
  ReadAll(path, DefaultReadLimit, std::move(done));
}

void PosixFileSystem::ReadAll(const std::string& path, std::uint64_t maxBytes,
                              std::function<void(Result<Bytes>)> done) {
  Run<Result<Bytes>>(
      path, false,
      [maxBytes](const std::string& absolute) { return ReadWholeFile(absolute, maxBytes); },
      std::move(done));
}

void PosixFileSystem::ReadRange(const std::string& path, std::uint64_t offset, std::uint64_t length,
                                std::function<void(Result<Bytes>)> done) {
  Run<Result<Bytes>>(
      path, false,
      [offset, length](const std::string& absolute) {
        return ReadFileRange(absolute, offset, length);
      },
      std::move(done));
}

void PosixFileSystem::WriteAll(const std::string& path, Bytes data,
                               std::function<void(Result<void>)> done) {
  Run<Result<void>>(
      path, false,
      [data = std::move(data)](const std::string& absolute) {
        // Checked inside the job, so a CreateFolder queued earlier on the same path is already
        // taken into account.
        if (IsFolder(absolute)) return Result<void>(Fail("is a folder: " + absolute));
        return WriteFileAtomically(absolute, data);
      },
      std::move(done));
}

void PosixFileSystem::WriteAllKeepingBackup(const std::string& path, Bytes data,
                                            std::function<void(Result<void>)> done) {
  Run<Result<void>>(
      path, false,
      [data = std::move(data)](const std::string& absolute) {
        if (IsFolder(absolute)) return Result<void>(Fail("is a folder: " + absolute));
        return WriteFileAtomically(absolute, data, Durability::Record, true);
      },
      std::move(done));
}

void PosixFileSystem::WriteCache(const std::string& path, Bytes data,
                                 std::function<void(Result<void>)> done) {
  Run<Result<void>>(
      path, false,
      [data = std::move(data)](const std::string& absolute) {
        if (IsFolder(absolute)) return Result<void>(Fail("is a folder: " + absolute));
        return WriteFileAtomically(absolute, data, Durability::Cache);
      },
      std::move(done));
}

void PosixFileSystem::Rename(const std::string& from, const std::string& to,
                             std::function<void(Result<void>)> done) {
  // Run checks only `from`, so the target is normalised here first.
  auto target = NormalizeDataPath(to);
  if (!target) {
    runner.PostToMain(
        [done = std::move(done), error = target.error()] { done(std::unexpected(error)); });
    return;
  }
  // The queue of `to` is not held: a caller that needs an order with calls on the target must wait
  // for their `done`.
  Run<Result<void>>(
      from, false,
      [to = root + "/" + *target](const std::string& absolute) -> Result<void> {
        if (IsFolder(absolute) || IsFolder(to)) return Fail("cannot rename a folder: " + absolute);
        return RenameFile(absolute, to);
      },
      std::move(done));
}

void PosixFileSystem::SyncCache(std::function<void(Result<void>)> done) {
  // Covers only writes that have already finished, so callers wait for their `done` first. syncfs
  // flushes the whole file system that holds the root, not just this folder.
  runner.RunInBackground([&runner = runner, root = root, done = std::move(done)]() mutable {
    Result<void> result;
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
      result = Fail("cannot sync the data folder " + root + ": " + std::strerror(errno));
    }
    // Closed only after the message is built, since close may change errno.
    if (fd >= 0) ::close(fd);
    runner.PostToMain([done = std::move(done), result] { done(result); });
  });
}

void PosixFileSystem::Append(const std::string& path, Bytes data,
                             std::function<void(Result<void>)> done) {
  Run<Result<void>>(
      path, false,
      [data = std::move(data)](const std::string& absolute) {
        return AppendToFile(absolute, data);
      },
      std::move(done));
}

void PosixFileSystem::Delete(const std::string& path, std::function<void(Result<void>)> done) {
  Run<Result<void>>(
      path, false,
      [](const std::string& absolute) -> Result<void> {
        // On Linux unlink refuses a folder; those go through DeleteFolder.
        if (::unlink(absolute.c_str()) == 0 || errno == ENOENT) return {};
        return Fail("cannot delete " + absolute + ": " + std::strerror(errno), KindOfErrno(errno));
      },
      std::move(done));
}

void PosixFileSystem::CreateFolder(const std::string& path,
                                   std::function<void(Result<void>)> done) {
  Run<Result<void>>(
      path, true,
      [](const std::string& absolute) {
        std::error_code ec;
        fs::create_directories(absolute, ec);
        // Creating an existing folder again succeeds; this check reports a path that turned out to
        // be something else.
        if (!ec && !IsFolder(absolute)) return Result<void>(Fail("is a file: " + absolute));
        return Unless(ec, "cannot create folder", absolute);
      },
      std::move(done));
}

void PosixFileSystem::ListFolder(const std::string& path,
                                 std::function<void(Result<std::vector<std::string>>)> done) {
  Run<Result<std::vector<std::string>>>(
      path, true,
      [](const std::string& absolute) -> Result<std::vector<std::string>> {
        std::error_code ec;
        std::vector<std::string> names;
        // increment(ec) reports errors where ++ would throw. An error ends the loop, and the names
        // gathered so far are dropped.
        for (fs::directory_iterator it(absolute, ec), end; !ec && it != end; it.increment(ec)) {
          auto name = it->path().filename().string();
          // A temporary file is a write in progress, or the rest of one a crash broke
          // off; the latter is cleared away here, where it would otherwise stay forever.
          if (!name.starts_with(TemporaryFilePrefix)) {
            names.push_back(std::move(name));
          } else if (IsAbandonedTemporaryFile(name)) {
            ::unlink(it->path().c_str());
          }
        }
        if (ec) return Fail("cannot list folder " + absolute + ": " + ec.message());
        // Directory order is unspecified; sorting makes it stable, by bytes, so "B" comes before
        // "a".
        std::sort(names.begin(), names.end());
        return names;
      },
      std::move(done));
}

void PosixFileSystem::DeleteFolder(const std::string& path,
                                   std::function<void(Result<void>)> done) {
  Run<Result<void>>(
      path, false,
      [](const std::string& absolute) {
        std::error_code ec;
        // Links are not followed, so a link to a folder is refused. An absent path passes on to
        // remove_all, which resets ec and removes nothing, so the call succeeds.
        auto status = fs::symlink_status(absolute, ec);
        if (fs::exists(status) && !fs::is_directory(status)) {
          return Result<void>(Fail("not a folder: " + absolute));
        }
        fs::remove_all(absolute, ec);
        return Unless(ec, "cannot delete folder", absolute);
      },
      std::move(done));
}

void PosixFileSystem::Exists(const std::string& path, std::function<void(bool)> done) {
  // access follows links, so a dangling link counts as absent, as does a path that is rejected or
  // cannot be reached.
  Run<bool>(
      path, true, [](const std::string& absolute) { return ::access(absolute.c_str(), F_OK) == 0; },
      std::move(done));
}

}  // namespace tinfold::platform
