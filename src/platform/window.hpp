#pragma once

#include <functional>
#include <optional>

#include "platform/frame_scheduler.hpp"
#include "platform/graphics.hpp"

namespace tinfold::platform {

// Where a window was and how large, to open it as it was left. Sizes and positions
// in window points (the desktop's units; a high-density display has more pixels).
struct WindowState {
  int Width = 540;
  int Height = 960;
  std::optional<Vec2> Position;  // the top-left corner; none: centred
  bool Fullscreen = false;
  friend bool operator==(const WindowState&, const WindowState&) = default;
};

// The program's one window (or, headless, its off-screen stand-in).
class Window {
 public:
  virtual ~Window() = default;

  // Drawable size in pixels (what Graphics draws to when no target is set).
  virtual Vec2 ScreenSize() const = 0;

  // Asks the frame loop to end after the current frame; it runs the quit listeners, then stops.
  virtual void RequestQuit() = 0;
  virtual bool QuitRequested() const = 0;
  // Runs once when the program ends (window closed, Escape on the last screen, a
  // script's "quit"), before anything is torn down: the place to save state.
  [[nodiscard]] virtual ScheduleHandle OnQuit(std::function<void()> listener) = 0;
  // The player pressed the window's close button: `handler` returns true when it took
  // the request (a screen that asks first), else the program quits. Closes from outside
  // (a signal, the session ending) always quit. Empty: every close quits.
  virtual void SetCloseHandler(std::function<bool()> handler) { (void)handler; }

  // Frames per second the loop aims at on desktop (sleeping the rest); 0 = as fast
  // as the display allows. Headless runs ignore it: their time is virtual.
  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
  virtual int TargetFrameRate() const = 0;
  // With multi-touch off only the first finger is reported.
  virtual void SetMultiTouch(bool enabled) = 0;

  // Full screen on the window's display, or back to the window as it was. A window
  // that cannot (headless) stays as it is.
  virtual void SetFullscreen(bool fullscreen) { (void)fullscreen; }
  virtual bool IsFullscreen() const { return false; }
  // Seconds of each frame the loop may spend running continuations that come back from
  // the workers, instead of one round of them a frame: long start-up work made of short
  // steps uses the frame. 0 (the default) is one round. Scripted runs ignore it.
  virtual void SetFrameWorkBudget(double seconds) { (void)seconds; }
};

}  // namespace tinfold::platform
