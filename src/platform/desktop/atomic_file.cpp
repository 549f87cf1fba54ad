#include "platform/desktop/atomic_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

namespace tinfold::platform {
namespace {

std::string Describe(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

std::unexpected<Error> FailErrno(std::string_view what, const std::string& path, int error) {
  return Fail(Describe(what, path, error), KindOfErrno(error));
}

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// The rename is durable only once the folder's entry is on disk.
Result<void> SyncFolderOf(const std::string& path);

// Closes the descriptor on every way out.
class Descriptor {
 public:
  // Takes ownership of the descriptor. A negative one from a failed open is accepted and not
  // closed, and nothing here touches errno, so callers can wrap first and report the error
  // afterwards.
  explicit Descriptor(int fd) : fd(fd) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd; }
  // close() reports late write errors of some file systems, so it is checked.
  bool Close() {
    int result = ::close(fd);
    // Cleared whatever close() returned: the number may already belong to another thread's file,
    // and the destructor must not close it again.
    fd = -1;
    return result == 0;
  }

 private:
  int fd;
};

bool WriteFully(int fd, const Bytes& data) {
  std::size_t done = 0;
  // write() may take fewer bytes than asked: if the first call takes 6 of 10, done is 6 and the
  // next call offers the remaining 4. Empty data skips the loop and succeeds. On false, errno
  // still holds the reason.
  while (done < data.size()) {
    auto n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// ".tmp-<pid>-<random>-<name>": the random part keeps a later process that happens
// to get the same id from meeting the rest of an earlier one's write.
std::string TemporaryPathFor(const std::string& path) {
  // One generator per thread, so workers draw names without a lock.
  thread_local std::mt19937_64 random{[] {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device() ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }()};
  // The temporary file goes into the target's own folder because rename() cannot cross file
  // systems. "/data/a/save.bin" splits into "/data/a/" and "save.bin".
  auto slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Sixteen hex digits and the closing NUL.
  char part[17];
  std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(random()));
  return folder + TemporaryFilePrefix + std::to_string(::getpid()) + "-" + part + "-" + name;
}

Result<void> SyncFolderOf(const std::string& path) {
  Descriptor dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) {
    return FailErrno("cannot sync folder of", path, errno);
  }
  return {};
}

// Points BackupPath(path) at the file now at `path`, replacing an older backup in one
// step. A file system without hard links gets a copy-free rename instead, which leaves
// `path` missing until the new file is renamed there (a reader then takes the backup).
Result<void> LinkBackup(const std::string& path) {
  const std::string backup = BackupPath(path);
  const std::string linked = TemporaryPathFor(backup);
  if (::link(path.c_str(), linked.c_str()) == 0) {
    if (::rename(linked.c_str(), backup.c_str()) == 0) {
      // A run killed between keeping the backup and replacing the file leaves both names on
      // one file, and a rename between two names of one file changes nothing: the
      // temporary name goes here (it is already gone after an ordinary rename).
      ::unlink(linked.c_str());
      return {};
    }
    int error = errno;
    ::unlink(linked.c_str());
    return FailErrno("cannot keep the backup", backup, error);
  }
  if (errno == ENOENT) return {};  // nothing to keep
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK) {
    return FailErrno("cannot keep the backup", backup, errno);
  }
  if (::rename(path.c_str(), backup.c_str()) != 0 && errno != ENOENT) {
    return FailErrno("cannot keep the backup", backup, errno);
  }
  return {};
}

}  // namespace

ErrorKind KindOfErrno(int error) {
  switch (error) {
    case ENOENT:
      return ErrorKind::Missing;
    case ENOSPC:
    case EDQUOT:
      return ErrorKind::DiskFull;
    case EROFS:
      return ErrorKind::ReadOnly;
    case EIO:
      return ErrorKind::DeviceFailed;
    case EFBIG:
      return ErrorKind::TooLarge;
    default:
      return ErrorKind::Other;
  }
}

Result<void> RenameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return FailErrno("cannot rename", from, errno);
  return SyncFolderOf(to);
}

Result<void> WriteFileAtomically(const std::string& path, const Bytes& data, Durability durability,
                                 bool keepBackup) {
  const bool synced = durability == Durability::Record;
  std::string temporary;
  int fd = -1;
  // An exclusive create never reuses a name; a clash only asks for another one.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = TemporaryPathFor(path);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  Descriptor file(fd);
  if (file.Get() < 0) return FailErrno("cannot create", temporary, errno);
  auto discard = [&](std::string_view what, int error) {
    ::unlink(temporary.c_str());
    return FailErrno(what, path, error);
  };
  if (!WriteFully(file.Get(), data)) return discard("cannot write", errno);
  if (synced && ::fsync(file.Get()) != 0) return discard("cannot sync", errno);
  if (!file.Close()) return discard("cannot close", errno);
  if (keepBackup) {
    if (auto kept = LinkBackup(path); !kept) {
      ::unlink(temporary.c_str());
      return kept;
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) return discard("cannot replace", errno);
  if (!synced) return {};
  return SyncFolderOf(path);
}

namespace {

Result<Bytes> ReadPart(const std::string& path, std::uint64_t offset, std::uint64_t length,
                       std::uint64_t maxBytes) {
  // Non-blocking, so a FIFO put in the file's place cannot hang the worker.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) return FailErrno("cannot open", path, errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return FailErrno("cannot read", path, errno);
  if (!S_ISREG(info.st_mode)) return Fail("not a file: " + path);
  auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > maxBytes) {
    return Fail(path + " holds " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(maxBytes) + " it may have",
                ErrorKind::TooLarge);
  }
  Bytes data(offset < size ? std::min(length, size - offset) : 0);
  std::size_t done = 0;
  while (done < data.size()) {
    auto n = ::pread(file.Get(), data.data() + done, data.size() - done,
                     static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailErrno("cannot read", path, errno);
    if (n == 0) break;  // shrunk while we read: what is there is the file
    done += static_cast<std::size_t>(n);
  }
  data.resize(done);
  return data;
}

}  // namespace

Result<Bytes> ReadFileRange(const std::string& path, std::uint64_t offset, std::uint64_t length) {
  return ReadPart(path, offset, length, UINT64_MAX);
}

Result<Bytes> ReadWholeFile(const std::string& path, std::uint64_t maxBytes) {
  return ReadPart(path, 0, UINT64_MAX, maxBytes);
}

bool IsAbandonedTemporaryFile(const std::string& name) {
  std::string_view prefix = TemporaryFilePrefix;
  if (!name.starts_with(prefix)) return false;
  // In ".tmp-812-<random>-save" the search starts after the prefix and finds the dash that ends
  // 812. No dash, or no digits before it, means the name does not follow the pattern.
  auto end = name.find('-', prefix.size());
  if (end == std::string::npos || end == prefix.size()) return false;
  long pid = 0;
  for (auto i = prefix.size(); i < end; ++i) {
    if (name[i] < '0' || name[i] > '9' || pid > 1'000'000'000) return false;
    pid = pid * 10 + (name[i] - '0');
  }
  // kill(pid, 0) only asks whether the process exists.
  return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::size_t RemoveTemporaryFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::size_t removed = 0;
  std::error_code ec;
  // Symbolic links are not followed: only what lies inside the folder is touched.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it.depth() > 4) {
      it.disable_recursion_pending();
      continue;
    }
    // Kept apart from ec, which ends the loop: one entry that cannot be examined must not stop the
    // sweep.
    std::error_code kind;
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    if (!it->path().filename().string().starts_with(TemporaryFilePrefix)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

Result<void> AppendToFile(const std::string& path, const Bytes& data) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (file.Get() < 0) return FailErrno("cannot open", path, errno);
  if (!WriteFully(file.Get(), data)) return FailErrno("cannot write", path, errno);
  if (!file.Close()) return FailErrno("cannot close", path, errno);
  return {};
}

}  // namespace tinfold::platform
