#pragma once

#include "platform/input.hpp"
#include "ui/component.hpp"
#include "ui/pointer_events.hpp"

namespace tinfold::ui {
class Pager;
}

namespace tinfold::controls {

// The keyboard's Page Up and Page Down turn a pager's pages, one page a press, stopping
// at the first and the last. Put it on any object of the screen (it hears the keys of
// the active scene); a screen whose lists scroll with the wheel sets
// MultiTouchScrollRect::WheelScrolls alongside.
class PagerKeys : public ui::Component, public ui::SceneInputHandler {
 public:
  static constexpr const char* PreviousKey = "PageUp";
  static constexpr const char* NextKey = "PageDown";

  ui::Pager* Target = nullptr;

  bool OnKey(const platform::KeyPress& key) override;
};

}  // namespace tinfold::controls
