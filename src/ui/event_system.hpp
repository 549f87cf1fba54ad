#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/input.hpp"
#include "ui/pointer_events.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::ui {

class SceneManager;
class Scene;

// Routes the frame's touches to the controls of the scene that has the input (the
// topmost scene with hit-testing on): hit-testing, press, tap, drag, and the
// currently selected control.
class EventSystem {
 public:
  // Movement in pixels after which a press becomes a drag.
  static constexpr float DragThreshold = 12;

  explicit EventSystem(SceneManager& scenes) : scenes(scenes) {}

  void Process(const platform::Input& input);

  // The topmost object under a screen point whose component takes touches.
  SceneObject* Raycast(Scene& scene, Vec2 screenPixel) const;

  // The control the last press went to (the object holding its handler).
  SceneObject* Selected() const { return selected.Get(); }
  void SetSelected(SceneObject* object) { selected = object; }

  // Called when a back press reaches no handler (the program may quit).
  std::function<void()> OnUnhandledBack;

  // Forgets every finger (a scene change under them, a lost window).
  void Reset();

 private:
  struct Finger {
    ObjectRef press;
    ObjectRef drag;
    ObjectRef hit;
    Scene* scene = nullptr;
    Vec2 pressPosition;
    bool dragging = false;
  };
  void Began(const platform::Touch& touch, int touchCount);
  void Moved(Finger& finger, const platform::Touch& touch, int touchCount);
  void Ended(Finger& finger, const platform::Touch& touch, int touchCount, bool cancelled);
  PointerEvent MakeEvent(const Finger& finger, const platform::Touch& touch, int touchCount) const;
  bool StillValid(const Finger& finger) const;

  SceneManager& scenes;
  std::map<int, Finger> fingers;
  ObjectRef selected;
};

}  // namespace tinfold::ui
