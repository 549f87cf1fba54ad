/*
 * Decides once, when a drag begins, whether the pager or the list gets it, and sends the rest of
 * that drag the same way.
 */
#include "lobby/view/pictures_scroll.hpp"

#include <cmath>

#include "ui/pager.hpp"

namespace tinfold::lobby {

void PicturesScroll::OnBeginDrag(const ui::PointerEvent& e) {
  const float dx = e.Position.X - e.PressPosition.X;
  const float dy = e.Position.Y - e.PressPosition.Y;
  // A tie, such as 20 across and 20 down, goes to the list.
  toPager = Pager && std::fabs(dx) > std::fabs(dy);
  if (toPager) {
    Pager->OnBeginDrag(e);
  } else {
    MultiTouchScrollRect::OnBeginDrag(e);
  }
}

void PicturesScroll::OnDrag(const ui::PointerEvent& e) {
  if (toPager) {
    Pager->OnDrag(e);
  } else {
    MultiTouchScrollRect::OnDrag(e);
  }
}

void PicturesScroll::OnEndDrag(const ui::PointerEvent& e) {
  if (toPager) {
    toPager = false;
    Pager->OnEndDrag(e);
  } else {
    MultiTouchScrollRect::OnEndDrag(e);
  }
}

}  // namespace tinfold::lobby
