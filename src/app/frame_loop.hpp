#pragma once

#include <functional>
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

  void SetHost(ScreenHost* screens) { host = screens; }
  // Headless frames are drawn only when captured, unless this is set (frame statistics
  // then measure the drawing too). Windows draw every frame.
  void SetDrawHeadlessFrames(bool draw) { drawHeadless = draw; }
  // Scripted frames (virtual time) first wait for the work the last frame sent off.
  void SetSettleFrames(bool settle) { settleFrames = settle; }
  // Runs one frame of `dt` seconds of game time.
  void Frame(double dt, const std::function<void(platform::InputState&)>& inject = {});
  // Real time: frames until a quit is requested, paced to the window's target rate.
  void RunInteractive();
  // Draws the current state again and reads it back: what the window shows.
  std::vector<std::uint8_t> Capture();
  const FrameStats& Stats() const { return stats; }
  // Runs after every frame has been drawn (start-up timing).
  void SetAfterFrame(std::function<void()> callback) { afterFrame = std::move(callback); }

 private:
  void Draw();
  // F11 and Alt+Enter, on every screen.
  void ToggleFullscreenOnKey();

  platform::sdl::SdlWindow& window;
  platform::sdl::GlGraphics& graphics;
  platform::ManualScheduler& scheduler;
  SettlingTaskRunner& tasks;
  ScreenHost* host = nullptr;
  bool drawHeadless = false;
  bool settleFrames = false;
  FrameStats stats;
  std::function<void()> afterFrame;
};

}  // namespace tinfold::app
