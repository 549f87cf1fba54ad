#include "platform/desktop/xdg_share_target.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/data_path.hpp"

extern char** environ;

namespace tinfold::platform {

namespace {

// Starts the handler and waits a little for its verdict. One that is still running by
// then has taken the file; a thread of its own reaps it whenever it ends.
Result<void> RunHandler(const std::string& program, const std::string& path) {
  // Only a file of ours, by its absolute path: never an option, never an address.
  if (!path.starts_with('/')) return Fail("not an absolute path: " + path);
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()),
                             nullptr};
  pid_t pid = 0;
  int started = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (started != 0) {
    return Fail("no desktop handler: " + program + " could not start (" + std::strerror(started) +
                ")");
  }
  auto until = std::chrono::steady_clock::now() +
               std::chrono::milliseconds(XdgShareTarget::VerdictMilliseconds);
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
      // xdg-open: 3 means no tool for the type was found, 4 that opening failed.
      int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return Fail("no desktop handler: " + program + " ended with status " + std::to_string(code));
    }
    if (done < 0 && errno != EINTR)
      return Fail(std::string("waiting for the handler: ") + std::strerror(errno));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace

XdgShareTarget::XdgShareTarget(std::string dataFolder, TaskRunner& runner, std::string program)
    : dataFolder(std::move(dataFolder)), runner(runner), program(std::move(program)) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(this->dataFolder, ec);
  if (!ec) this->dataFolder = absolute.lexically_normal().string();
  while (this->dataFolder.size() > 1 && this->dataFolder.back() == '/') this->dataFolder.pop_back();
}

std::string XdgShareTarget::LocationOf(const std::string& dataPath) const {
  auto canonical = NormalizeDataPath(dataPath);
  return dataFolder + "/" + (canonical ? *canonical : dataPath);
}

void XdgShareTarget::Open(const std::string& dataPath, std::function<void(Result<void>)> done) {
  auto canonical = NormalizeDataPath(dataPath);
  if (!canonical) {
    runner.PostToMain([done = std::move(done), error = canonical.error()]() mutable {
      done(std::unexpected(std::move(error)));
    });
    return;
  }
  RunAsync(
      runner,
      [program = program, path = dataFolder + "/" + *canonical] {
        return RunHandler(program, path);
      },
      std::move(done));
}

}  // namespace tinfold::platform
