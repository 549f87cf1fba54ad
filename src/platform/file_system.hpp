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

// The persistent data folder. Paths are relative to it, with '/' between parts
// ("process/ipx_3.bytes"); the implementation rejects absolute paths and "..".
// Every call is asynchronous: the work runs on a worker and `done` runs on the
// main thread. Writes replace a file atomically, and writes to one path land
// in the order they were started.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual void ReadAll(const std::string& path, std::function<void(Result<Bytes>)> done) = 0;
  virtual void WriteAll(const std::string& path, Bytes data,
                        std::function<void(Result<void>)> done) = 0;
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
};

}  // namespace tinfold::platform
