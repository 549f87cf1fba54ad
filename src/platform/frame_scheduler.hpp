#pragma once

#include <functional>
#include <memory>

namespace tinfold::platform {

// Cancels a scheduled step when it goes out of scope, so a timer can never outlive the
// object that owns it. Default-constructed handles own nothing.
class ScheduleHandle {
 public:
  ScheduleHandle() = default;
  explicit ScheduleHandle(std::shared_ptr<bool> alive) : alive(std::move(alive)) {}
  ScheduleHandle(ScheduleHandle&&) noexcept = default;
  ScheduleHandle& operator=(ScheduleHandle&& other) noexcept {
    Cancel();
    alive = std::move(other.alive);
    return *this;
  }
  ~ScheduleHandle() { Cancel(); }

  void Cancel() {
    if (alive) *alive = false;
    alive.reset();
  }
  bool Active() const { return alive && *alive; }

 private:
  std::shared_ptr<bool> alive;
};

// Game time, advanced by the frame loop (real time on desktop, virtual in headless runs).
// Steps run on the main thread inside Tick().
class FrameScheduler {
 public:
  virtual ~FrameScheduler() = default;

  // Seconds of game time since the loop started.
  virtual double Time() const = 0;
  virtual long long FrameCount() const = 0;

  // Runs every frame, with the frame's delta time in seconds.
  [[nodiscard]] virtual ScheduleHandle EveryFrame(std::function<void(double dt)> step) = 0;
  // Runs at the fixed rate (FixedDeltaTime apart in game time), possibly several times a frame.
  [[nodiscard]] virtual ScheduleHandle EveryFixedStep(std::function<void()> step) = 0;
  virtual double FixedDeltaTime() const = 0;
  // Runs once, `frames` frames from now (1 = the next frame).
  [[nodiscard]] virtual ScheduleHandle AfterFrames(int frames, std::function<void()> step) = 0;
  // Runs once after `seconds` of game time.
  [[nodiscard]] virtual ScheduleHandle After(double seconds, std::function<void()> step) = 0;
  // Runs every `seconds` of game time, first after one interval.
  [[nodiscard]] virtual ScheduleHandle Every(double seconds, std::function<void()> step) = 0;
};

}  // namespace tinfold::platform
