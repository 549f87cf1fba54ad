/*
 * Forwards each file operation to one of two file systems, picked by the path alone, and passes
 * the path on unchanged. No state is kept about where a file was written, so the cache names must
 * stay the same for a path to be found again. Rename and SyncCache are the two calls that may
 * involve both sides. Both file systems are held by reference and must outlive this object.
 */
#include "platform/desktop/split_file_system.hpp"

#include "platform/desktop/folder_migration.hpp"

namespace tinfold::platform {

SplitFileSystem::SplitFileSystem(FileSystem& data, FileSystem& cache,
                                 std::vector<std::string> cacheNames)
    : data(data), cache(cache), cacheNames(std::move(cacheNames)) {}

bool SplitFileSystem::InCache(const std::string& path) const {
  return IsCachePath(path, cacheNames);
}

void SplitFileSystem::ReadAll(const std::string& path, std::function<void(Result<Bytes>)> done) {
  For(path).ReadAll(path, std::move(done));
}

void SplitFileSystem::ReadAll(const std::string& path, std::uint64_t maxBytes,
                              std::function<void(Result<Bytes>)> done) {
  For(path).ReadAll(path, maxBytes, std::move(done));
}

void SplitFileSystem::ReadRange(const std::string& path, std::uint64_t offset, std::uint64_t length,
                                std::function<void(Result<Bytes>)> done) {
  For(path).ReadRange(path, offset, length, std::move(done));
}

void SplitFileSystem::WriteAll(const std::string& path, Bytes bytes,
                               std::function<void(Result<void>)> done) {
  For(path).WriteAll(path, std::move(bytes), std::move(done));
}

void SplitFileSystem::WriteAllKeepingBackup(const std::string& path, Bytes bytes,
                                            std::function<void(Result<void>)> done) {
  For(path).WriteAllKeepingBackup(path, std::move(bytes), std::move(done));
}

void SplitFileSystem::Rename(const std::string& from, const std::string& to,
                             std::function<void(Result<void>)> done) {
  // With "thumbnails" as a cache name, "thumbnails/a" to "thumbnails/b" stays on one side, while
  // "thumbnails/a" to "saves/a" crosses over.
  if (InCache(from) == InCache(to)) return For(from).Rename(from, to, std::move(done));
  // The qualified name calls the base class's version directly; an unqualified call would come
  // back here without end.
  FileSystem::Rename(from, to, std::move(done));
}

void SplitFileSystem::WriteCache(const std::string& path, Bytes bytes,
                                 std::function<void(Result<void>)> done) {
  // The path decides here too: a cache write to a path outside the cache names goes to the data
  // side.
  For(path).WriteCache(path, std::move(bytes), std::move(done));
}

void SplitFileSystem::SyncCache(std::function<void(Result<void>)> done) {
  // One after the other: the data side is synced even when the cache side failed, and `done` runs
  // once, after both. The cache's error wins; otherwise the data side's result is reported. The
  // callback uses `this`, so the object must live until the first sync has answered.
  cache.SyncCache([this, done = std::move(done)](Result<void> cached) mutable {
    data.SyncCache(
        [cached, done = std::move(done)](Result<void> synced) { done(cached ? synced : cached); });
  });
}

void SplitFileSystem::Append(const std::string& path, Bytes bytes,
                             std::function<void(Result<void>)> done) {
  For(path).Append(path, std::move(bytes), std::move(done));
}

void SplitFileSystem::Delete(const std::string& path, std::function<void(Result<void>)> done) {
  For(path).Delete(path, std::move(done));
}

void SplitFileSystem::CreateFolder(const std::string& path,
                                   std::function<void(Result<void>)> done) {
  For(path).CreateFolder(path, std::move(done));
}

// Lists only the side that the folder's own path belongs to; the two sides are not merged.
void SplitFileSystem::ListFolder(const std::string& path,
                                 std::function<void(Result<std::vector<std::string>>)> done) {
  For(path).ListFolder(path, std::move(done));
}

void SplitFileSystem::DeleteFolder(const std::string& path,
                                   std::function<void(Result<void>)> done) {
  For(path).DeleteFolder(path, std::move(done));
}

void SplitFileSystem::Exists(const std::string& path, std::function<void(bool)> done) {
  For(path).Exists(path, std::move(done));
}

}  // namespace tinfold::platform
