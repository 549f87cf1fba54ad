#pragma once

#include <string_view>

#include "platform/input.hpp"
#include "ui/geometry.hpp"

namespace tinfold::ui {

class SceneObject;

// One finger's event as the controls see it. Positions are screen pixels with y
// down (as touches come); controls convert them with RectTransform::ScreenToLocal.
struct PointerEvent {
  int FingerId = 0;
  Vec2 Position;
  Vec2 Delta;          // movement since the previous frame
  Vec2 PressPosition;  // where the finger came down
  int TapCount = 1;
  int TouchCount = 1;  // fingers down in this frame
  SceneObject* PressTarget = nullptr;
};

// Implemented by components that take presses and taps (buttons, toggles, sliders).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // A press that ended over the object it began on without turning into a drag.
  virtual void OnPointerClick(const PointerEvent&) {}
};

// Implemented by components that follow a moving finger (scroll areas, pagers, sliders).
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
};

// The mouse wheel over a control.
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const platform::WheelStep&) {}
};

// Scene-wide desktop input, delivered to the active scene's components:
// Escape (back), the other keys, the wheel and right/middle-button drags, wherever the
// pointer is.
class SceneInputHandler {
 public:
  virtual ~SceneInputHandler() = default;
  // Return true when the back press was used.
  virtual bool OnBack() { return false; }
  // Any other key; true when it was used (the next handlers do not see it).
  virtual bool OnKey(const platform::KeyPress&) { return false; }
  // Text typed this frame; true when it was used.
  virtual bool OnText(std::string_view) { return false; }
  virtual void OnWheel(const platform::WheelStep&) {}
  virtual void OnPan(const platform::PanStep&) {}
};

}  // namespace tinfold::ui
