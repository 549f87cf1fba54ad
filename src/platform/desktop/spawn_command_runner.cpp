/*
 * Runs a program without a shell, waits for it on the calling thread and returns its exit code, or
 * kills it once the time limit has passed.
 */
#include "platform/desktop/spawn_command_runner.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace tinfold::platform {

Result<int> SpawnCommandRunner::Run(const std::vector<std::string>& args) {
  if (args.empty()) return Fail("no program to run");
  std::vector<char*> argv;
  // The pointers borrow from `args`, which outlives the spawn; the list must end with a null.
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2}) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  pid_t pid = 0;
  int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself and does not report through errno.
  if (started != 0) return Fail(args[0] + " could not start: " + std::strerror(started));

  auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      // A nonzero exit code is still a result, not a failure.
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return Fail(args[0] + " ended by signal " + std::to_string(WTERMSIG(status)));
    }
    if (done < 0 && errno != EINTR) return Fail(std::string("waiting: ") + std::strerror(errno));
    // Checked after waitpid, so a program that has already ended is not reported as late.
    if (std::chrono::steady_clock::now() >= until) {
      kill(pid, SIGKILL);
      // Collects the killed child so that no zombie stays behind, retrying when a signal
      // interrupts the wait.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return Fail(args[0] + " ran past its time limit");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace tinfold::platform
