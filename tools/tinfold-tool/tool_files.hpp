#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "args.hpp"

namespace tinfold::tool {

// Whole-file reads and writes for the commands. A write goes to a temporary file
// beside the target and is renamed over it, so a failed command leaves nothing
// half-written at the output path; files that belong together are all written
// before the first is renamed.

// Inputs are regular files of at most this size: no record, image or catalogue the
// tool works on comes near it, and a device or a pipe is never read without end.
inline constexpr std::uint64_t MaxInputBytes = std::uint64_t{256} << 20;

inline std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw ToolError("cannot read '" + path + "': " + std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    throw ToolError("cannot read '" + path + "': " + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) throw ToolError("'" + path + "' is not a regular file");
  if (static_cast<std::uint64_t>(info.st_size) > MaxInputBytes) {
    throw ToolError("'" + path + "' is larger than the " + std::to_string(MaxInputBytes >> 20) +
                    " MiB an input may have");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ToolError("error reading '" + path + "': " + std::strerror(errno));
    if (n == 0) break;  // shrunk while being read: what is there is the file
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

// A written temporary file beside its target, renamed over it by Commit.
class PendingFile {
 public:
  PendingFile(std::string path, std::span<const std::uint8_t> bytes) : path(std::move(path)) {
    temp = this->path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw ToolError("cannot write '" + this->path + "': " + std::strerror(errno));
    // mkstemp makes the file private; give it the mode a plain create would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!ok) {
      std::remove(temp.c_str());
      throw ToolError("cannot write '" + this->path + "': " + std::strerror(savedErrno));
    }
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    if (!committed) std::remove(temp.c_str());
  }

  // Fails, before anything is renamed, when the target is a folder: the one way a
  // rename in a folder we could write to would still fail.
  void CheckTarget() const {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      throw ToolError("cannot write '" + path + "': it is a folder");
    }
  }

  void Commit() {
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
      throw ToolError("cannot write '" + path + "': " + std::strerror(errno));
    }
    committed = true;
  }

 private:
  std::string path;
  std::string temp;
  bool committed = false;
};

inline void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  PendingFile(path, bytes).Commit();
}

}  // namespace tinfold::tool
