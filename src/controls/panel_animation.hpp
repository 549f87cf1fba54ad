#pragma once

#include "ui/component.hpp"
#include "ui/geometry.hpp"

namespace tinfold::controls {

// A panel that slides between two local positions: `start` when open, `end` when
// closed, over 0.4 s with the in-out quint ease.
class PanelAnimation : public ui::Component {
 public:
  static constexpr float Duration = 0.4f;

  ui::Vec2 start;
  ui::Vec2 end;

  void Show(bool isVisible);
  bool IsOpen() const { return isOpen; }

 private:
  bool isOpen = false;
};

}  // namespace tinfold::controls
