#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/headless/fake_web_client.hpp"
#include "platform/headless/memory_file_system.hpp"
#include "platform/headless/virtual_clock.hpp"
#include "platform/main_queue.hpp"
#include "platform/manual_scheduler.hpp"
#include "platform/memory_preferences.hpp"

namespace tinfold::testsupport {

// The headless platform a test's harness builds on: data folder and preferences in
// memory, canned web answers, a virtual clock and a hand-ticked frame loop, with the
// loops that run them until work is done.
struct HeadlessHarness {
  platform::PooledTaskRunner runner{2};
  platform::MemoryFileSystem fs{runner};
  platform::FakeWebClient web{runner};
  platform::MemoryPreferences prefs;
  platform::VirtualClock clock;
  platform::ManualScheduler scheduler;

  // Runs the main queue and one frame at a time until `done` holds; false after ~10 s.
  bool Pump(const std::function<bool()>& done) { return RunUntil(done, true); }
  // The same without moving game time.
  bool PumpQueue(const std::function<bool()>& done) { return RunUntil(done, false); }

 protected:
  // Drains until `quietRounds` rounds in a row bring nothing (work of unknown length);
  // `tick` also moves the frame loop each round.
  void DrainUntilQuiet(int quietRounds, bool tick) {
    int quiet = 0;
    while (quiet < quietRounds) {
      // Quiet only once no background job is left to post its answer.
      if (runner.Queue().Drain() == 0 && runner.Unfinished() == 0) {
        ++quiet;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      } else {
        quiet = 0;
      }
      if (tick) scheduler.Tick(1.0 / 60.0);
    }
  }

 private:
  bool RunUntil(const std::function<bool()>& done, bool tick) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      if (runner.Queue().Drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
      if (tick) scheduler.Tick(1.0 / 60.0);
    }
    return true;
  }
};

}  // namespace tinfold::testsupport
