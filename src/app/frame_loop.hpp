#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/frame_stats.hpp"
#include "app/screen_host.hpp"
#include "app/settling_task_runner.hpp"
#include "platform/main_queue.hpp"
#include "platform/manual_scheduler.hpp"
#include "platform/sdl/gl_graphics.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace tinfold::app {

// One frame: SDL events into the input, the caller's injected input, the main
// queue drained, the scheduler ticked, the scenes updated and drawn.
class FrameLoop {
 public:
  FrameLoop(platform::sdl::SdlWindow& window, platform::sdl::GlGraphics& graphics,
            platform::ManualScheduler& scheduler, SettlingTaskRunner& tasks);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  void SetHost(ScreenHost* screens) { host = screens; }
  // Headless frames are drawn only when captured, unless this is set (frame statistics
  // then measure the drawing too). Windows draw every frame.
  void SetDrawHeadlessFrames(bool draw) { drawHeadless = draw; }
  // Scripted frames (virtual time) first wait for the work the last frame sent off.
  void SetSettleFrames(bool settle) { settleFrames = settle; }
  // Runs one frame of `dt` seconds of game time.
  void Frame(double dt, const std::function<void(platform::InputState&)>& inject = {});
  // Real time: frames until a quit is requested, paced to the window's target rate while
  // anything changes. A frame whose picture equals the last one is not drawn, and once
  // nothing has changed for a moment the loop rests until an event, a continuation from
  // the workers or the next timer (game time still follows the clock).
  // With `until`, it returns then (a script's real-time stretch).
  void RunInteractive(std::optional<std::chrono::steady_clock::time_point> until);
  // Draws the current state again and reads it back: what the window shows.
  std::vector<std::uint8_t> Capture();
  const FrameStats& Stats() const { return stats; }
  // Frames of the real-time loop so far, and how many of them were drawn.
  struct FrameCounts {
    long long Frames = 0;
    long long Drawn = 0;
  };
  FrameCounts Counts() const { return counts; }
  // Runs after every frame has been drawn (start-up timing).
  void SetAfterFrame(std::function<void()> callback) { afterFrame = std::move(callback); }
  // Told true before and false after each call that a display can block (events, draw,
  // swap), so a watchdog sees a window that cannot be drawn.
  void SetDisplayWatch(std::function<void(bool inside)> watch) { displayWatch = std::move(watch); }

 private:
  void Draw();
  // The swap, or a headless frame's wait for the renderer.
  void Present();
  // Frame statistics: the moments a frame passes, recorded once it has been presented.
  struct FrameMarks {
    std::chrono::steady_clock::time_point Start, Queued, Updated, Drawn;
    double CpuStart = 0, ProcessCpuStart = 0;
  };
  FrameMarks StartFrameTiming() const;
  void RecordFrame(const FrameMarks& marks);
  // F11 and Alt+Enter, on every screen.
  void ToggleFullscreenOnKey();
  // One frame of real time: Busy when something happened that may go on (input, a
  // continuation, a change on screen, an animation, a step waiting for a frame), Steady
  // when only steady loops move (ScreenHost::AnimationFrameInterval).
  enum class Activity { Quiet, Steady, Busy };
  Activity InteractiveFrame(double dt);
  // Runs continuations for up to the window's work budget while the workers have some.
  std::size_t DrainWithBudget(std::chrono::steady_clock::time_point frameStart);

  platform::sdl::SdlWindow& window;
  platform::sdl::GlGraphics& graphics;
  platform::ManualScheduler& scheduler;
  SettlingTaskRunner& tasks;
  ScreenHost* host = nullptr;
  bool drawHeadless = false;
  bool settleFrames = false;
  FrameStats stats;
  std::function<void()> afterFrame;
  std::function<void(bool inside)> displayWatch;
  std::uint64_t shownSignature = 0;
  FrameCounts counts;
  // Set while the loop rests, so that a continuation posted from a worker wakes it; shared
  // with the queue's wake hook, which may run on a worker as the loop goes.
  std::shared_ptr<std::atomic<bool>> resting = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace tinfold::app
