#include "controls/multi_touch_scroll_rect.hpp"

namespace tinfold::controls {

void MultiTouchScrollRect::OnEnable() {
  ui::ScrollRect::OnEnable();
  pid = NoPointer;
  IsDrag = false;
  heldBack = false;
}

void MultiTouchScrollRect::OnBeginDrag(const ui::PointerEvent& e) {
  // A second finger's drag is not a drag of this area.
  if (pid != NoPointer) return;
  pid = e.FingerId;
  heldBack = false;
  ui::ScrollRect::OnBeginDrag(e);
}

void MultiTouchScrollRect::OnDrag(const ui::PointerEvent& e) {
  if (!ScrollActive || e.FingerId != pid || e.TouchCount != 1) {
    if (e.FingerId == pid) {
      heldBack = true;
      heldAt = e.Position;
    }
    return;
  }
  // Back to one finger after a pinch: carry on from where the finger was then
  // rather than jump by all it moved meanwhile.
  if (heldBack) {
    RebaseDrag(heldAt);
    heldBack = false;
  }
  ui::ScrollRect::OnDrag(e);
  IsDrag = true;
}

void MultiTouchScrollRect::OnEndDrag(const ui::PointerEvent& e) {
  if (e.FingerId != pid) return;
  ui::ScrollRect::OnEndDrag(e);
  pid = NoPointer;
  IsDrag = false;
  heldBack = false;
}

}  // namespace tinfold::controls
