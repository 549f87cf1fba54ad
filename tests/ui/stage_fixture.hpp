#pragma once

#include <gtest/gtest.h>

#include "platform/input.hpp"
#include "platform/manual_scheduler.hpp"
#include "ui/recording_graphics.hpp"
#include "ui/stage.hpp"

namespace tinfold::testing {

// A stage on a 1080 × 1920 screen with a hand-ticked clock, recorded drawing and
// scripted fingers. Frame() ends one frame of 1/60 s.
class StageFixture : public ::testing::Test {
 protected:
  static constexpr double FrameTime = 1.0 / 60.0;

  platform::ManualScheduler scheduler;
  RecordingGraphics graphics;
  platform::InputState input;
  ui::Stage stage{scheduler, &graphics, &input, {1080, 1920}};

  // Runs one frame with the events queued since the last one.
  void Frame() {
    scheduler.Tick(FrameTime);
    input.NextFrame(scheduler.Time());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(double s) {
    for (double t = 0; t < s - 1e-9; t += FrameTime) Frame();
  }
  // A tap: down in one frame, up in the next.
  void Tap(ui::Vec2 screen, int finger = 0) {
    input.PointerDown(finger, screen);
    Frame();
    input.PointerUp(finger, screen);
    Frame();
  }
  // A drag in `steps` frames, ending with the finger lifted.
  void Drag(ui::Vec2 from, ui::Vec2 to, int steps, int finger = 0, bool lift = true) {
    input.PointerDown(finger, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      input.PointerMove(finger, {from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t});
      Frame();
    }
    if (lift) {
      input.PointerUp(finger, to);
      Frame();
    }
  }
  // Registers a scene built by `build` (if given), loads it alone and lets the load complete.
  ui::Scene& Open(const std::string& name, std::function<void(ui::Scene&)> build) {
    if (build) stage.Scenes().Register(name, std::move(build));
    stage.Scenes().LoadScene(name);
    Frame();
    return *stage.Scenes().FindScene(name);
  }
};

}  // namespace tinfold::testing
