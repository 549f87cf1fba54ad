/*
 * Runs a thread that wakes on a pipe byte or every 200 ms and compares the main thread's progress
 * with time limits. Signals and the destructor wake it through the same pipe, while the main
 * thread reports through atomics, so neither side waits for a lock. The first signal starts the
 * quit limits; the limit on display calls runs independently of it.
 */
#include "app/quit_watchdog.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/desktop/atomic_file.hpp"
#include "platform/log.hpp"

namespace tinfold::app {

namespace {

using Clock = std::chrono::steady_clock;

// The write end of the running watchdog's pipe, for the signal handler.
std::atomic<int> signalPipe{-1};

// Only calls allowed in a signal handler are made here. errno is put back because the interrupted
// code may be about to read it.
extern "C" void OnQuitSignal(int) {
  const int saved = errno;
  const int fd = signalPipe.load();
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(fd, &byte, 1);
  }
  errno = saved;
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

}  // namespace

QuitWatchdog::QuitWatchdog(platform::RescueFiles& rescue, std::string dataFolder,
                           std::function<void()> askToQuit, Options options)
    : rescue(rescue),
      dataFolder(std::move(dataFolder)),
      askToQuit(std::move(askToQuit)),
      options(options) {
  // Non-blocking ends keep the handler from hanging on a full pipe and let the draining loop in
  // Watch end once the pipe is empty. Without a pipe the thread still watches for stalls.
  if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    platform::LogWarning("watchdog: no pipe: ", std::strerror(errno));
    pipe[0] = pipe[1] = -1;
  }
  thread = std::thread([this] { Watch(); });
}

// The order matters: the handler loses the descriptor first, `stopping` is set before the byte so
// that the woken thread returns instead of asking to quit, and the pipe is closed only after the
// join.
QuitWatchdog::~QuitWatchdog() {
  if (catching) {
    signalPipe = -1;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
  }
  stopping = true;
  Signal();
  if (thread.joinable()) thread.join();
  for (int fd : pipe) {
    if (fd >= 0) ::close(fd);
  }
}

void QuitWatchdog::CatchSignals() {
  if (pipe[1] < 0) return;
  // Published before the handlers are installed, so the first signal already finds the pipe.
  signalPipe = pipe[1];
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  catching = true;
}

void QuitWatchdog::Signal() {
  if (pipe[1] < 0) return;
  const char byte = 1;
  [[maybe_unused]] auto written = ::write(pipe[1], &byte, 1);
}

void QuitWatchdog::ShutdownDone() {
  shutdownDone = true;
}

void QuitWatchdog::EnterDisplay() {
  displaySince = Now();
}

void QuitWatchdog::LeaveDisplay() {
  displaySince = 0;
}

void QuitWatchdog::Rescue(const char* why) {
  int written = 0;
  // A file that fails is logged and the rest are still tried.
  for (const auto& file : rescue.Collect()) {
    auto saved = platform::WriteFileAtomically(dataFolder + "/" + file.Path, file.Content);
    if (saved) {
      ++written;
    } else {
      platform::LogWarning("watchdog: ", file.Path, " not written: ", saved.error().Message);
    }
  }
  ++rescues;
  platform::LogWarning("watchdog: ", why, "; ", written, " file(s) of painting saved");
}

void QuitWatchdog::Watch() {
  const auto seconds = [](double s) { return static_cast<std::int64_t>(s * 1e9); };
  std::int64_t signalledAt = 0;
  std::int64_t rescuedStall = 0;  // the display call already rescued
  while (true) {
    pollfd wait{pipe[0], POLLIN, 0};
    const int ready = pipe[0] >= 0 ? ::poll(&wait, 1, 200) : (::usleep(200'000), 0);
    if (ready > 0) {
      char bytes[16];
      while (::read(pipe[0], bytes, sizeof bytes) > 0) {
      }
      if (stopping) return;
      // Later signals neither ask again nor push the limits back.
      if (signalledAt == 0) {
        signalledAt = Now();
        platform::LogInfo("quit: a signal asks the game to end");
        askToQuit();
      }
    }
    if (stopping) return;
    const std::int64_t now = Now();
    const std::int64_t since = displaySince.load();
    // The start time identifies the call, so a long stall is rescued once and a later call can be
    // rescued again.
    if (since != 0 && since != rescuedStall && now - since > seconds(options.StallSeconds)) {
      rescuedStall = since;
      Rescue("the window has not been drawn for 10 s");
    }
    if (signalledAt == 0 || shutdownDone) continue;
    // With the defaults, a signal at 100 s must be acknowledged by 103 s; acknowledging lifts that
    // limit, but the one at 115 s stays until ShutdownDone.
    const bool unanswered = !acknowledged && now - signalledAt > seconds(options.AnswerSeconds);
    const bool stuck = now - signalledAt > seconds(options.ShutdownSeconds);
    // _exit runs no destructors or exit handlers, which could themselves wait on the blocked main
    // thread.
    if (unanswered || stuck) {
      Rescue(unanswered ? "the game does not answer the signal" : "the game's way out is stuck");
      ::_exit(0);
    }
  }
}

}  // namespace tinfold::app
