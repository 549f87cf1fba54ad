#pragma once

#include <memory>

#include "platform/frame_scheduler.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "ui/event_system.hpp"
#include "ui/scene_manager.hpp"
#include "ui/skin.hpp"
#include "ui/tween.hpp"

namespace tinfold::ui {

// The screen toolkit as one piece: the scenes, the input routing, the tweens and
// the drawing. A frame: Update (scene loads that are due, touches, component
// updates, tweens, late updates, freeing destroyed objects), then Draw.
class Stage {
 public:
  // `graphics` and `input` may be null (logic tests without a screen). With
  // `driveFromScheduler` the stage updates itself on the scheduler's every frame.
  Stage(platform::FrameScheduler& scheduler, platform::Graphics* graphics,
        const platform::Input* input, Vec2 screenSize, bool driveFromScheduler = true);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  SceneManager& Scenes() { return *scenes; }
  EventSystem& Events() { return *events; }
  TweenManager& Tweens() { return tweens; }
  Skin& Skins() { return *skin; }
  platform::FrameScheduler& Scheduler() { return scheduler; }
  platform::Graphics* GetGraphics() const { return graphics; }
  const platform::Input* GetInput() const { return input; }
  void SetInput(const platform::Input* newInput) { input = newInput; }

  // Screen pixels; the root of every scene follows it.
  Vec2 ScreenSize() const { return screenSize; }
  void SetScreenSize(Vec2 size);
  // The uniform layout scale of the design size on this screen.
  float ScaleFactor() const { return FitScale(screenSize); }

  void Update(double dt);
  // Draws the persistent objects, then the loaded scenes bottom to top.
  void Draw();

  // Frame time of the current frame (seconds) and frames updated so far.
  double DeltaTime() const { return deltaTime; }
  long long Frame() const { return frame; }

  // Moves an object into the persistent scene (DontDestroyOnLoad).
  void KeepAcrossLoads(SceneObject& object);

 private:
  void UpdateScene(Scene& scene, double dt, bool late);

  platform::FrameScheduler& scheduler;
  platform::Graphics* graphics;
  const platform::Input* input;
  Vec2 screenSize;
  std::unique_ptr<Skin> skin;
  TweenManager tweens;
  std::unique_ptr<SceneManager> scenes;
  std::unique_ptr<EventSystem> events;
  platform::ScheduleHandle tick;
  double deltaTime = 0;
  long long frame = 0;
};

}  // namespace tinfold::ui
