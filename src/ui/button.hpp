#pragma once

#include "ui/event.hpp"
#include "ui/selectable.hpp"

namespace tinfold::ui {

// A tap target: OnClick fires when a press ends on the button without dragging.
class Button : public Selectable {
 public:
  Event<> OnClick;

  void OnPointerClick(const PointerEvent& e) override;
  const char* KindName() const override { return "button"; }
  void Press() override;
};

}  // namespace tinfold::ui
