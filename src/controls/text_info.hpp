#pragma once

#include <string>

#include "ui/component.hpp"
#include "ui/geometry.hpp"

namespace tinfold::ui {
class Text;
}

namespace tinfold::controls {

// Measures texts with the settings of a text element (its font, size and, when it
// wraps, its width) and can size the element to its text.
class TextInfo : public ui::Component {
 public:
  ui::Vec2 Size;
  ui::Text* text = nullptr;  // defaults to the text on the same object

  ui::Vec2 GetSize(const std::string& str);
  ui::Vec2 AutoSize();

 protected:
  void Awake() override;
};

}  // namespace tinfold::controls
