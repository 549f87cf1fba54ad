#pragma once

#include "ui/scroll_rect.hpp"

namespace tinfold::controls {

// A scroll area that drags with one finger only: a drag step moves the content only
// while ScrollActive is set, the step comes from the finger that began the drag and
// exactly one finger is down (two fingers pinch instead). The wheel scrolls it only with
// WheelScrolls (a list); a picture that zooms with the wheel leaves it off.
class MultiTouchScrollRect : public ui::ScrollRect {
 public:
  static constexpr int NoPointer = -100;

  bool ScrollActive = true;
  bool WheelScrolls = false;
  bool IsDrag = false;
  int pid = NoPointer;

  void OnBeginDrag(const ui::PointerEvent& e) override;
  void OnDrag(const ui::PointerEvent& e) override;
  void OnEndDrag(const ui::PointerEvent& e) override;
  void OnScroll(const platform::WheelStep& step) override {
    if (WheelScrolls) ui::ScrollRect::OnScroll(step);
  }

 protected:
  void OnEnable() override;

 private:
  bool heldBack = false;
  ui::Vec2 heldAt;  // where the dragging finger was at the last held-back step
};

}  // namespace tinfold::controls
