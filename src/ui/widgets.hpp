#pragma once

#include <string>

#include "ui/button.hpp"
#include "ui/graphic.hpp"
#include "ui/pager.hpp"
#include "ui/scene_object.hpp"
#include "ui/scroll_rect.hpp"
#include "ui/slider.hpp"
#include "ui/text.hpp"
#include "ui/toggle.hpp"

namespace tinfold::ui {

// Builders of the common controls in the game's look (rounded, soft shadows,
// accent colour), so every screen shares one style. Sizes are local units.
namespace widgets {

Image& Panel(SceneObject& parent, std::string name, Vec2 size, Color color = Skin::Panel,
             float radius = 48, bool shadow = true);
Text& Label(SceneObject& parent, std::string name, std::string text, float fontSize = 56,
            Color color = Skin::TextColor);
// A rounded accent button with a centred label (the child "Label").
Button& TextButton(SceneObject& parent, std::string name, std::string label, Vec2 size = {520, 160},
                   Color color = Skin::Accent);
// The round icon buttons, one look per role on every screen: back ("‹") and help ("?")
// and information ("i") on a white plate with a shadow, close ("×") on a soft accent
// plate. The glyph is the child "Icon".
enum class IconRole { Back, Close, Help, Info };
inline constexpr float IconButtonSize = 132;
Button& IconButton(SceneObject& parent, std::string name, IconRole role,
                   float size = IconButtonSize);
// The like heart, as every screen shows it: a white heart, red while on (the child
// "Liked", the toggle's checkmark); both colour emoji.
Toggle& HeartToggle(SceneObject& parent, std::string name, float size = IconButtonSize);
// A toggle drawn as a rounded pill; its checkmark is the child "On".
Toggle& PillToggle(SceneObject& parent, std::string name, Vec2 size = {160, 96});
// A slider with a track, a fill ("Fill") and a round handle ("Handle").
Slider& TrackSlider(SceneObject& parent, std::string name, Vec2 size = {900, 120});
// A clipped scroll area whose content (the child "Viewport/Content") grows downwards.
ScrollRect& ScrollView(SceneObject& parent, std::string name, Vec2 size, bool vertical = true);
// A clipped pager; add pages as children of the returned pager's Content.
Pager& PagerView(SceneObject& parent, std::string name, Vec2 size);

}  // namespace widgets
}  // namespace tinfold::ui
