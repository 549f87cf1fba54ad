#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.hpp"
#include "platform/result.hpp"

namespace tinfold::platform {

// Blocking file operations on absolute paths, for workers and tools.

enum class Durability {
  Record,  // synced: on the disk when the call returns
  Cache,   // left to the kernel: a killed process still leaves it whole, a power cut may not
};

// Replaces `path` so that a crash leaves either the old file or the new one, whole:
// a temporary file in the same folder is written, flushed and synced, renamed over
// the target, and the folder is synced (a cache file skips both syncs). On failure the
// target is untouched and the temporary file removed. With `keepBackup` the file replaced,
// when there is one, stays as BackupPath(path): linked there before the rename, so the
// target never goes missing and the backup takes no extra space. Failures carry the
// disk's ErrorKind.
Result<void> WriteFileAtomically(const std::string& path, const Bytes& data,
                                 Durability durability = Durability::Record,
                                 bool keepBackup = false);

// A file larger than `maxBytes` fails with ErrorKind::TooLarge; its size is looked at
// (fstat) before anything is allocated. A missing file fails with ErrorKind::Missing.
Result<Bytes> ReadWholeFile(const std::string& path, std::uint64_t maxBytes = DefaultReadLimit);
Result<Bytes> ReadFileRange(const std::string& path, std::uint64_t offset, std::uint64_t length);
Result<void> AppendToFile(const std::string& path, const Bytes& data);
// rename(2), then a sync of the folder.
Result<void> RenameFile(const std::string& from, const std::string& to);

// The ErrorKind of an errno value.
ErrorKind KindOfErrno(int error);

// Names of temporary files start with this, then the writer's process id and a
// random part: ".tmp-<pid>-<random>-<name>". Folder listings leave them out.
inline constexpr const char* TemporaryFilePrefix = ".tmp-";

// True for the temporary file of a process that no longer runs: the rest of a
// write that a crash broke off, safe to delete.
bool IsAbandonedTemporaryFile(const std::string& name);

// Deletes every temporary file in `folder` and the folders below it; the number
// deleted. Only for a folder no other process writes in (the locked data folder).
std::size_t RemoveTemporaryFiles(const std::string& folder);

}  // namespace tinfold::platform
