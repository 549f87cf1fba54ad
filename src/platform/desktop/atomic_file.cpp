#include "platform/desktop/atomic_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace tinfold::platform {
namespace {

std::string Describe(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

// Closes the descriptor on every way out.
class Descriptor {
 public:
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
    fd = -1;
    return result == 0;
  }

 private:
  int fd;
};

bool WriteFully(int fd, const Bytes& data) {
  std::size_t done = 0;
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

std::string TemporaryPathFor(const std::string& path) {
  static std::atomic<unsigned long> counter{0};
  auto slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + TemporaryFilePrefix + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1)) + "-" + name;
}

}  // namespace

Result<void> WriteFileAtomically(const std::string& path, const Bytes& data) {
  std::string temporary = TemporaryPathFor(path);
  Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (file.Get() < 0) return Fail(Describe("cannot create", temporary, errno));
  auto discard = [&](std::string_view what) {
    int error = errno;
    ::unlink(temporary.c_str());
    return Fail(Describe(what, path, error));
  };
  if (!WriteFully(file.Get(), data)) return discard("cannot write");
  if (::fsync(file.Get()) != 0) return discard("cannot sync");
  if (!file.Close()) return discard("cannot close");
  if (::rename(temporary.c_str(), path.c_str()) != 0) return discard("cannot replace");

  // The rename is durable only once the folder's entry is on disk.
  auto slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) {
    return Fail(Describe("cannot sync folder of", path, errno));
  }
  return {};
}

Result<Bytes> ReadFileRange(const std::string& path, std::uint64_t offset, std::uint64_t length) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return Fail(Describe("cannot open", path, errno));
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return Fail(Describe("cannot read", path, errno));
  if (!S_ISREG(info.st_mode)) return Fail("not a file: " + path);
  auto size = static_cast<std::uint64_t>(info.st_size);
  Bytes data(offset < size ? std::min(length, size - offset) : 0);
  std::size_t done = 0;
  while (done < data.size()) {
    auto n = ::pread(file.Get(), data.data() + done, data.size() - done,
                     static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(Describe("cannot read", path, errno));
    if (n == 0) break;  // shrunk while we read: what is there is the file
    done += static_cast<std::size_t>(n);
  }
  data.resize(done);
  return data;
}

Result<Bytes> ReadWholeFile(const std::string& path) {
  return ReadFileRange(path, 0, UINT64_MAX);
}

bool IsAbandonedTemporaryFile(const std::string& name) {
  std::string_view prefix = TemporaryFilePrefix;
  if (!name.starts_with(prefix)) return false;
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

Result<void> AppendToFile(const std::string& path, const Bytes& data) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (file.Get() < 0) return Fail(Describe("cannot open", path, errno));
  if (!WriteFully(file.Get(), data)) return Fail(Describe("cannot write", path, errno));
  if (!file.Close()) return Fail(Describe("cannot close", path, errno));
  return {};
}

}  // namespace tinfold::platform
