#pragma once

#include <optional>
#include <vector>

#include "platform/frame_scheduler.hpp"

namespace tinfold::platform {

// The FrameScheduler that the frame loop drives: each Tick(dt) advances game time by dt
// and runs what is due. Tests tick it by hand, so a 120-second timer takes microseconds.
class ManualScheduler final : public FrameScheduler {
 public:
  explicit ManualScheduler(double fixedDeltaTime = 0.02) : fixedDelta(fixedDeltaTime) {}

  double Time() const override { return now; }
  long long FrameCount() const override { return frame; }
  double FixedDeltaTime() const override { return fixedDelta; }

  ScheduleHandle EveryFrame(std::function<void(double dt)> step) override;
  ScheduleHandle EveryFixedStep(std::function<void()> step) override;
  ScheduleHandle AfterFrames(int frames, std::function<void()> step) override;
  ScheduleHandle After(double seconds, std::function<void()> step) override;
  ScheduleHandle Every(double seconds, std::function<void()> step) override;

  // One frame: fixed steps due by the new time, then timers, frame-count steps and per-frame steps.
  void Tick(double dt);
  // Ticks at `frameTime` until `seconds` of game time have passed.
  void Advance(double seconds, double frameTime = 1.0 / 60.0);

  // What a loop at rest must wake for: the game time of the next timer (After, Every),
  // and whether a step waits for a coming frame (AfterFrames). Per-frame and fixed-rate
  // steps run in every frame that runs, catching up on the time in between.
  std::optional<double> NextTimer() const;
  bool FrameStepsPending() const;

 private:
  struct Entry {
    std::shared_ptr<bool> alive = {};
    std::function<void(double)> perFrame = {};
    std::function<void()> step = {};
    double due = 0;       // game time (timers) or frame number (frame steps)
    double interval = 0;  // repeating timers; 0 = once
  };
  ScheduleHandle Add(std::vector<Entry>& list, Entry entry);
  static void Prune(std::vector<Entry>& list);

  double fixedDelta;
  double now = 0;
  double fixedTime = 0;
  long long frame = 0;
  std::vector<Entry> perFrame, fixed, frameSteps, timers;
};

}  // namespace tinfold::platform
