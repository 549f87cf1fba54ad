#pragma once

#include <string>

#include "platform/result.hpp"

namespace tinfold::platform {

// The data folder belongs to one running game at a time: two would each write their
// own records over the other's. An exclusive `flock` on "tinfold.lock" in the folder,
// held for the life of this object; the kernel drops it when the process ends, however
// it ends, so a crash never leaves the folder locked.
class DataFolderLock {
 public:
  static constexpr const char* FileName = "tinfold.lock";

  // Fails at once, without waiting, when another process holds the folder; the
  // message names the folder.
  static Result<DataFolderLock> Acquire(const std::string& dataFolder);

  DataFolderLock(DataFolderLock&& other) noexcept : fd(other.fd) { other.fd = -1; }
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : fd(fd) {}
  int fd = -1;
};

}  // namespace tinfold::platform
