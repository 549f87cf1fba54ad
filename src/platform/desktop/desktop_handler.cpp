/*
 * Opens links by starting a desktop program and turning its exit status into a Result.
 * XdgLinkOpener::Open checks the address, then has RunDesktopHandler spawn the program through
 * RunAsync and poll for its end. Both a refusal and a finished run go through one report function,
 * which logs a failure and calls done.
 */
#include "platform/desktop/desktop_handler.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/desktop/web_address.hpp"
#include "platform/log.hpp"

extern char** environ;

namespace tinfold::platform {

Result<void> RunDesktopHandler(const std::string& program, const std::string& argument) {
  if (argument.empty() || argument.front() == '-') {
    return Fail("not handed to " + program + ": the argument would read as an option");
  }
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(argument.c_str()), nullptr};
  pid_t pid = 0;
  int started = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (started != 0) {
    return Fail("no desktop handler: " + program + " could not start (" + std::strerror(started) +
                ")");
  }
  auto until =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(HandlerVerdictMilliseconds);
  // WNOHANG returns 0 while the program runs, so this polls every 20 ms, at most about 150 times
  // in 3000 ms. A blocking wait would hold the worker until the handler's window closed.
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
  // An ended child stays a zombie until it is waited for. The thread captures just the pid, so it
  // can outlast this call.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

void XdgLinkOpener::Open(const std::string& url, std::function<void(Result<void>)> done) {
  auto report = [done = std::move(done)](Result<void> opened) {
    if (!opened) LogWarning("the link could not be opened: ", opened.error().Message);
    if (done) done(std::move(opened));
  };
  // The addresses come from settings files a person may edit.
  if (auto allowed = CheckLinkAddress(url, packagedUrl); !allowed) {
    // Posted instead of called here, so done gets a refusal on the main thread too.
    runner.PostToMain(
        [report, error = allowed.error()]() mutable { report(std::unexpected(std::move(error))); });
    return;
  }
  // The program and the address are copied, so the job does not depend on the opener staying
  // alive.
  RunAsync(
      runner, [program = program, url] { return RunDesktopHandler(program, url); },
      std::move(report));
}

}  // namespace tinfold::platform
