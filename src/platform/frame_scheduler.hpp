#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "platform/task.hpp"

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

  // Awaitable waits for coroutine flows: `co_await frames.Seconds(0.8);`.
  class Wait;
  Wait Seconds(double seconds);
  Wait Frames(int frames);
  Wait NextFrame();
};

// The scheduled step lives in the awaiting frame, so a stopped flow leaves no timer behind.
class [[nodiscard]] FrameScheduler::Wait {
 public:
  Wait(FrameScheduler& scheduler, double seconds, int frames)
      : scheduler(scheduler), seconds(seconds), frames(frames) {}
  bool await_ready() noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    auto resume = [flow = detail::FlowOf(handle), handle] {
      if (auto f = flow.lock()) f->Resume(handle);
    };
    step = frames > 0 ? scheduler.AfterFrames(frames, resume) : scheduler.After(seconds, resume);
  }
  void await_resume() noexcept {}

 private:
  FrameScheduler& scheduler;
  double seconds;
  int frames;
  ScheduleHandle step{};
};

inline FrameScheduler::Wait FrameScheduler::Seconds(double seconds) {
  return Wait(*this, seconds, 0);
}
inline FrameScheduler::Wait FrameScheduler::Frames(int frames) {
  return Wait(*this, 0, frames < 1 ? 1 : frames);
}
inline FrameScheduler::Wait FrameScheduler::NextFrame() {
  return Wait(*this, 0, 1);
}

}  // namespace tinfold::platform
