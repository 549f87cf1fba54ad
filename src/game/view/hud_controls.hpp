#pragma once

#include <string>

#include "ui/button.hpp"
#include "ui/graphic.hpp"
#include "ui/scene_object.hpp"
#include "ui/skin.hpp"
#include "ui/text.hpp"
#include "ui/toggle.hpp"

namespace tinfold::game::view {

// The game scene's look: one accent colour on white rounded buttons over the
// light background; icons are colour emoji or Quicksand glyphs.
namespace hud {

inline constexpr float ButtonSize = 132;  // design units; touch targets stay >= 120

// A text in a rectangle of its own.
ui::Text& AddText(ui::SceneObject& parent, std::string name, std::string content, float fontSize,
                  ui::Color color, ui::Vec2 size, bool bold = false);
// A round button with a glyph (Quicksand) or an emoji icon in the middle.
ui::Button& IconButton(ui::SceneObject& parent, std::string name, std::string icon, bool emoji,
                       float size = ButtonSize, ui::Color color = ui::Skin::Panel);
// A round toggle: white when off, a soft accent ring and fill ("On") when on.
ui::Toggle& IconToggle(ui::SceneObject& parent, std::string name, std::string icon,
                       float size = ButtonSize);
// A rounded panel without touches.
ui::Image& Plate(ui::SceneObject& parent, std::string name, ui::Vec2 size, ui::Color color,
                 float radius, bool shadow = false);

}  // namespace hud
}  // namespace tinfold::game::view
