#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/rescue_files.hpp"

namespace tinfold::app {

// Ends the game on SIGTERM and SIGINT even when the main thread does not answer (a
// display that blocks it): the signal handler only writes a byte to a pipe; this
// thread reads it and asks the main thread to quit, which saves everything on its way
// out. When the main thread has not taken the request within AnswerSeconds, or its way
// out has not ended within ShutdownSeconds, the rescue files are written from here and
// the process ends with status 0. Apart from a signal, a draw that has not returned for
// StallSeconds writes the rescue files once and logs it, so nothing painted waits on
// the display.
class QuitWatchdog {
 public:
  struct Options {
    double AnswerSeconds = 3;
    double ShutdownSeconds = 15;
    double StallSeconds = 10;
  };

  // `askToQuit` runs on the watchdog's thread: it must only post to the main thread.
  QuitWatchdog(platform::RescueFiles& rescue, std::string dataFolder,
               std::function<void()> askToQuit, Options options);
  QuitWatchdog(platform::RescueFiles& rescue, std::string dataFolder,
               std::function<void()> askToQuit)
      : QuitWatchdog(rescue, std::move(dataFolder), std::move(askToQuit), Options{}) {}
  ~QuitWatchdog();
  QuitWatchdog(const QuitWatchdog&) = delete;
  QuitWatchdog& operator=(const QuitWatchdog&) = delete;

  // Takes SIGTERM and SIGINT over (one watchdog per process); the destructor gives them
  // back to their default.
  void CatchSignals();
  // As a signal does (tests).
  void Signal();

  // The main thread took the quit request and is on its way out.
  void Acknowledge() { acknowledged = true; }
  // The saves of the way out have ended: nothing more to rescue.
  void ShutdownDone();
  // Around each draw and buffer swap, the calls a display can block.
  void EnterDisplay();
  void LeaveDisplay();

  // How often the rescue files were written (tests).
  int Rescues() const { return rescues; }

 private:
  void Watch();
  void Rescue(const char* why);

  platform::RescueFiles& rescue;
  std::string dataFolder;
  std::function<void()> askToQuit;
  Options options;
  int pipe[2] = {-1, -1};
  bool catching = false;
  std::atomic<bool> acknowledged{false}, shutdownDone{false}, stopping{false};
  std::atomic<std::int64_t> displaySince{0};  // steady nanoseconds; 0: not in a display call
  std::atomic<int> rescues{0};
  std::thread thread;
};

}  // namespace tinfold::app
