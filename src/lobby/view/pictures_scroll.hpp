#pragma once

#include "controls/multi_touch_scroll_rect.hpp"

namespace tinfold::ui {
class Pager;
}

namespace tinfold::lobby {

// The grid's one-finger scroll area inside the lobby's pager: a drag that starts more
// sideways than up or down belongs to the pager, so the pages can be swiped over a list.
class PicturesScroll final : public controls::MultiTouchScrollRect {
 public:
  ui::Pager* Pager = nullptr;

  void OnBeginDrag(const ui::PointerEvent& e) override;
  void OnDrag(const ui::PointerEvent& e) override;
  void OnEndDrag(const ui::PointerEvent& e) override;

 private:
  bool toPager = false;
};

}  // namespace tinfold::lobby
