/*
 * Makes the basic HUD pieces: a text, a rounded plate, and the round icon button and toggle put
 * together from these two. Each helper creates a named child under the parent, sets its size and
 * returns the component, leaving the position to the caller, who reaches the object through
 * Owner().
 */
#include "game/view/hud_controls.hpp"

#include "ui/skin.hpp"

namespace tinfold::game::view::hud {

ui::Text& AddText(ui::SceneObject& parent, std::string name, std::string content, float fontSize,
                  ui::Color color, ui::Vec2 size, bool bold) {
  ui::SceneObject& o = parent.CreateChild(std::move(name));
  o.Rect().SizeDelta = size;
  auto& text = o.AddComponent<ui::Text>();
  text.Content = std::move(content);
  text.FontSize = fontSize;
  text.TextColor = color;
  text.Bold = bold;
  return text;
}

ui::Image& Plate(ui::SceneObject& parent, std::string name, ui::Vec2 size, ui::Color color,
                 float radius, bool shadow) {
  ui::SceneObject& o = parent.CreateChild(std::move(name));
  o.Rect().SizeDelta = size;
  auto& image = o.AddComponent<ui::Image>();
  image.Tint = color;
  // Half the height as radius rounds the ends fully: 110 × 54 with 27 gives a pill, and a square
  // with half its size gives a circle.
  image.CornerRadius = radius;
  image.Shadow = shadow;
  image.ShadowBlur = 18;
  image.ShadowOffset = {0, -6};
  // Plates are decoration and let touches through; the button and the toggle below switch this
  // back on for their background.
  image.RaycastTarget = false;
  return image;
}

ui::Button& IconButton(ui::SceneObject& parent, std::string name, std::string icon, bool emoji,
                       float size, ui::Color color) {
  ui::Image& bg = Plate(parent, std::move(name), {size, size}, color, size * 0.5f, true);
  bg.RaycastTarget = true;
  // Emoji are set smaller than plain glyphs: at size 120 they get 60, the others 72 and bold.
  ui::Text& glyph = AddText(bg.Owner(), "Icon", std::move(icon), emoji ? size * 0.5f : size * 0.6f,
                            ui::Skin::Accent, {size, size}, !emoji);
  if (emoji) {
    glyph.Face = platform::Font::Emoji;
    glyph.TextColor = {1, 1, 1, 1};
  }
  return bg.Owner().AddComponent<ui::Button>();
}

ui::Toggle& IconToggle(ui::SceneObject& parent, std::string name, std::string icon, float size) {
  ui::Image& bg = Plate(parent, std::move(name), {size, size}, ui::Skin::Panel, size * 0.5f, true);
  bg.RaycastTarget = true;
  ui::Image& ring = Plate(bg.Owner(), "On", {size, size}, ui::Skin::Accent, size * 0.5f);
  ring.Owner().Rect().Stretch();
  // The fill is 8 units smaller all round and its radius shrinks by the same 8, so an even ring
  // shows: at size 140 it is 124 wide with radius 62. As a child of the ring it appears and
  // disappears with it.
  ui::Image& fill = Plate(ring.Owner(), "Fill", {size - 16, size - 16},
                          ui::Skin::Current.SoftAccent, size * 0.5f - 8);
  (void)fill;
  // The icon belongs to the background, not to the ring, so it stays visible while the toggle is
  // off.
  ui::Text& glyph =
      AddText(bg.Owner(), "Icon", std::move(icon), size * 0.5f, {1, 1, 1, 1}, {size, size});
  glyph.Face = platform::Font::Emoji;
  auto& toggle = bg.Owner().AddComponent<ui::Toggle>();
  // Set after the toggle woke up (the scene is live): show its state by hand.
  toggle.Checkmark = &ring.Owner();
  ring.Owner().SetActive(toggle.IsOn());
  return toggle;
}

}  // namespace tinfold::game::view::hud
