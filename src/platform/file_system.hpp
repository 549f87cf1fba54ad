#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/result.hpp"
#include "platform/task.hpp"

namespace tinfold::platform {

using Bytes = std::vector<std::uint8_t>;

// The most ReadAll reads without an explicit limit: above the largest file the game
// writes (the music package may hold 64 MB of tracks). Readers of smaller kinds of file
// pass their own, tighter limit.
inline constexpr std::uint64_t DefaultReadLimit = 80ull << 20;

// Where a file that cannot be used is kept aside, and where the previous version of a
// file written with KeepBackup stays.
inline std::string BrokenPath(const std::string& path) {
  return path + ".broken";
}
inline std::string BackupPath(const std::string& path) {
  return path + ".bak";
}

// Whether a write failed for want of a working disk (full, read-only, failing) rather
// than for a fault of the path: what the player is told about.
inline bool IsDiskFailure(const Error& error) {
  return error.Kind == ErrorKind::DiskFull || error.Kind == ErrorKind::ReadOnly ||
         error.Kind == ErrorKind::DeviceFailed;
}

// The persistent data folder. Paths are relative to it, with '/' between parts
// ("process/ipx_3.bytes"); the implementation rejects absolute paths and "..".
// Every call is asynchronous: the work runs on a worker and `done` runs on the
// main thread. Writes replace a file atomically, and writes to one path land
// in the order they were started. Failures carry an ErrorKind: Missing for an absent
// file, TooLarge for a file over the reader's limit, the disk failures for writes.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Reads at most DefaultReadLimit bytes.
  virtual void ReadAll(const std::string& path, std::function<void(Result<Bytes>)> done) = 0;
  // A file larger than `maxBytes` fails with ErrorKind::TooLarge before anything is
  // allocated for it. The default reads first and checks after; the real file systems
  // look at the size first.
  virtual void ReadAll(const std::string& path, std::uint64_t maxBytes,
                       std::function<void(Result<Bytes>)> done) {
    ReadAll(path, [path, maxBytes, done = std::move(done)](Result<Bytes>&& bytes) {
      if (bytes && bytes->size() > maxBytes) return done(TooLarge(path, bytes->size(), maxBytes));
      done(std::move(bytes));
    });
  }
  virtual void WriteAll(const std::string& path, Bytes data,
                        std::function<void(Result<void>)> done) = 0;
  // Like WriteAll; the file it replaces, when there is one, is kept as BackupPath(path)
  // (replacing an older backup), so a file found broken later still has its last good
  // version beside it. When the write fails, file and backup stay as they were.
  virtual void WriteAllKeepingBackup(const std::string& path, Bytes data,
                                     std::function<void(Result<void>)> done) {
    // Without a cheaper way: the previous file moves aside, then the new one is written.
    Exists(path, [this, path, data = std::move(data), done = std::move(done)](bool there) mutable {
      auto write = [this, path, data = std::move(data), done = std::move(done)]() mutable {
        WriteAll(path, std::move(data), std::move(done));
      };
      if (!there) return write();
      Rename(path, BackupPath(path), [write = std::move(write), done](Result<void> moved) mutable {
        if (!moved) return done(std::unexpected(moved.error()));
        write();
      });
    });
  }
  // Moves a file to another name in the data folder, replacing what is there; no byte
  // is copied, so it works on a full disk. The default copies and deletes, for fakes.
  virtual void Rename(const std::string& from, const std::string& to,
                      std::function<void(Result<void>)> done) {
    ReadAll(from, UINT64_MAX,
            [this, from, to, done = std::move(done)](Result<Bytes> bytes) mutable {
              if (!bytes) return done(std::unexpected(bytes.error()));
              WriteAll(to, std::move(*bytes),
                       [this, from, done = std::move(done)](Result<void> written) mutable {
                         if (!written) return done(std::move(written));
                         Delete(from, std::move(done));
                       });
            });
  }
  // Keeps a file the game cannot use as BrokenPath(path), out of the way of the next
  // write, by renaming it: a huge file is never copied.
  void KeepAsBroken(const std::string& path, std::function<void(Result<void>)> done) {
    Rename(path, BrokenPath(path), std::move(done));
  }
  // For files the game rebuilds when they are missing or broken (thumbnails, the
  // catalogue's copy): replaced atomically like WriteAll, so a killed process leaves the old
  // file or the new one, but not synced to the disk one by one. SyncCache then makes every
  // cache write before it durable at once. The defaults are WriteAll and nothing.
  virtual void WriteCache(const std::string& path, Bytes data,
                          std::function<void(Result<void>)> done) {
    WriteAll(path, std::move(data), std::move(done));
  }
  virtual void SyncCache(std::function<void(Result<void>)> done) { done(Result<void>{}); }
  // Adds to the end of a file, creating it; for logs, not for records.
  virtual void Append(const std::string& path, Bytes data,
                      std::function<void(Result<void>)> done) = 0;
  virtual void Delete(const std::string& path, std::function<void(Result<void>)> done) = 0;
  virtual void CreateFolder(const std::string& path, std::function<void(Result<void>)> done) = 0;
  // Names of the entries directly inside a folder (files and folders), sorted.
  virtual void ListFolder(const std::string& path,
                          std::function<void(Result<std::vector<std::string>>)> done) = 0;
  virtual void DeleteFolder(const std::string& path, std::function<void(Result<void>)> done) = 0;
  virtual void Exists(const std::string& path, std::function<void(bool)> done) = 0;

  // `length` bytes from `offset` (fewer at the end of the file), for the one large
  // file, the catalogue container, whose users seek to one record. The default reads
  // the whole file; implementations read just the range.
  virtual void ReadRange(const std::string& path, std::uint64_t offset, std::uint64_t length,
                         std::function<void(Result<Bytes>)> done) {
    ReadAll(path, [offset, length, done = std::move(done)](Result<Bytes>&& all) {
      if (!all) return done(std::move(all));
      Bytes part;
      if (offset < all->size()) {
        auto count = std::min<std::uint64_t>(length, all->size() - offset);
        part.assign(all->begin() + static_cast<std::ptrdiff_t>(offset),
                    all->begin() + static_cast<std::ptrdiff_t>(offset + count));
      }
      done(std::move(part));
    });
  }

  // The same calls as awaitables, for flows written as coroutines (platform/task.hpp):
  // `auto bytes = co_await files.ReadAll(path);`. Implementations that are used directly
  // bring them back next to their overrides (`using FileSystem::ReadAll;`).
  CallbackAwaiter<Result<Bytes>> ReadAll(std::string path) {
    return FromCallback<Result<Bytes>>(
        [this, path = std::move(path)](auto done) { ReadAll(path, done); });
  }
  CallbackAwaiter<Result<Bytes>> ReadAll(std::string path, std::uint64_t maxBytes) {
    return FromCallback<Result<Bytes>>(
        [this, path = std::move(path), maxBytes](auto done) { ReadAll(path, maxBytes, done); });
  }
  CallbackAwaiter<Result<void>> WriteAllKeepingBackup(std::string path, Bytes data) {
    return FromCallback<Result<void>>(
        [this, path = std::move(path), data = std::move(data)](auto done) mutable {
          WriteAllKeepingBackup(path, std::move(data), done);
        });
  }
  CallbackAwaiter<Result<void>> Rename(std::string from, std::string to) {
    return FromCallback<Result<void>>(
        [this, from = std::move(from), to = std::move(to)](auto done) { Rename(from, to, done); });
  }
  CallbackAwaiter<Result<void>> KeepAsBroken(std::string path) {
    return FromCallback<Result<void>>(
        [this, path = std::move(path)](auto done) { KeepAsBroken(path, done); });
  }
  CallbackAwaiter<Result<void>> WriteAll(std::string path, Bytes data) {
    return FromCallback<Result<void>>(
        [this, path = std::move(path), data = std::move(data)](auto done) mutable {
          WriteAll(path, std::move(data), done);
        });
  }
  CallbackAwaiter<Result<void>> WriteCache(std::string path, Bytes data) {
    return FromCallback<Result<void>>(
        [this, path = std::move(path), data = std::move(data)](auto done) mutable {
          WriteCache(path, std::move(data), done);
        });
  }
  CallbackAwaiter<Result<void>> SyncCache() {
    return FromCallback<Result<void>>([this](auto done) { SyncCache(done); });
  }
  CallbackAwaiter<Result<void>> Append(std::string path, Bytes data) {
    return FromCallback<Result<void>>(
        [this, path = std::move(path), data = std::move(data)](auto done) mutable {
          Append(path, std::move(data), done);
        });
  }
  CallbackAwaiter<Result<void>> Delete(std::string path) {
    return FromCallback<Result<void>>(
        [this, path = std::move(path)](auto done) { Delete(path, done); });
  }
  CallbackAwaiter<Result<void>> CreateFolder(std::string path) {
    return FromCallback<Result<void>>(
        [this, path = std::move(path)](auto done) { CreateFolder(path, done); });
  }
  CallbackAwaiter<Result<std::vector<std::string>>> ListFolder(std::string path) {
    return FromCallback<Result<std::vector<std::string>>>(
        [this, path = std::move(path)](auto done) { ListFolder(path, done); });
  }
  CallbackAwaiter<Result<void>> DeleteFolder(std::string path) {
    return FromCallback<Result<void>>(
        [this, path = std::move(path)](auto done) { DeleteFolder(path, done); });
  }
  CallbackAwaiter<bool> Exists(std::string path) {
    return FromCallback<bool>([this, path = std::move(path)](auto done) { Exists(path, done); });
  }
  CallbackAwaiter<Result<Bytes>> ReadRange(std::string path, std::uint64_t offset,
                                           std::uint64_t length) {
    return FromCallback<Result<Bytes>>([this, path = std::move(path), offset, length](auto done) {
      ReadRange(path, offset, length, done);
    });
  }

  static std::unexpected<Error> TooLarge(const std::string& path, std::uint64_t size,
                                         std::uint64_t maxBytes) {
    return Fail(path + " holds " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(maxBytes) + " it may have",
                ErrorKind::TooLarge);
  }
};

}  // namespace tinfold::platform
