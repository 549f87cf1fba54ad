/*
 * Holds an exclusive flock on a file in the data folder for as long as an object lives. Acquire
 * opens the file, locks it and moves the owner out; a descriptor of -1 marks an object that owns
 * nothing.
 */
#include "platform/desktop/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tinfold::platform {

Result<DataFolderLock> DataFolderLock::Acquire(const std::string& dataFolder) {
  std::string path = dataFolder + "/" + FileName;
  // O_CLOEXEC keeps started programs from inheriting the descriptor and holding the lock after the
  // game ends.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return Fail("cannot open " + path + ": " + std::strerror(errno));
  // Owns fd from here on, so the failure returns below close it.
  DataFolderLock lock(fd);
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0 && errno == EWOULDBLOCK) {
    return Fail("the game is already running with the data folder " + dataFolder);
  }
  if (result != 0) return Fail("cannot lock " + path + ": " + std::strerror(errno));
  return lock;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) ::close(fd);
    fd = other.fd;
    other.fd = -1;
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd >= 0) ::close(fd);
}

}  // namespace tinfold::platform
