/*
 * Measures through the text element, looking it up on first need.
 */
#include "controls/text_info.hpp"

#include "ui/scene_object.hpp"
#include "ui/text.hpp"

namespace tinfold::controls {

void TextInfo::Awake() {
  if (!text) text = Owner().GetComponent<ui::Text>();
}

ui::Vec2 TextInfo::GetSize(const std::string& str) {
  // Callers may measure before Awake has run; without a text the size is zero.
  if (!text) Awake();
  return text ? text->PreferredSize(str) : ui::Vec2{};
}

ui::Vec2 TextInfo::AutoSize() {
  if (!text) Awake();
  if (!text) return {};
  Size = text->PreferredSize(text->Content);
  text->Owner().Rect().SetSize(Size);
  return Size;
}

}  // namespace tinfold::controls
