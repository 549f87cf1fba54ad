#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "platform/result.hpp"

namespace tinfold::app {

// A control the player could press now: visible and interactable, on the active scene.
struct ScriptControl {
  std::string Name;      // its scene object's name
  platform::RectF Rect;  // screen pixels, y from the top
};

// What a script drives: the running program, or a fake in tests.
class ScriptTarget {
 public:
  virtual ~ScriptTarget() = default;
  // One frame of 1/60 s game time; `inject` adds this frame's input first.
  virtual void Frame(const std::function<void(platform::InputState&)>& inject) = 0;
  virtual std::string ActiveScene() const = 0;
  virtual std::vector<ScriptControl> Controls() const = 0;
  // A PNG of exactly what the window shows now.
  virtual Result<void> Screenshot(const std::string& path) = 0;
  virtual bool QuitRequested() const = 0;
  virtual void RequestQuit() = 0;
  // Frame time figures, one line (the "frame-stats" command).
  virtual std::string FrameStats() const { return {}; }
  // Resizes the window (pixels), as a player dragging its edge would.
  virtual Result<void> Resize(int width, int height) {
    (void)width;
    (void)height;
    return Fail("this program cannot resize its window");
  }
  // The window's own real-time loop for `seconds`, as a player's window runs it (the
  // "run" command); fails where there is no window.
  struct RealTimeRun {
    long long Frames = 0;  // frames that ran
    long long Drawn = 0;   // of them, the frames that were drawn
  };
  virtual Result<RealTimeRun> RunRealTime(double seconds) {
    (void)seconds;
    return Fail("no real-time loop here");
  }
};

}  // namespace tinfold::app
