/*
 * Builds ready-made controls as small object trees: a root under the given parent, child objects
 * for the parts, and a component on the root that makes it work. Panel and Label are the building
 * blocks for the buttons, toggles and slider, and callers reach the root through the returned
 * component's Owner. Parts are created first and then linked to the control by pointer, so those
 * children must stay as long as the control uses them. Colours from Skin::Current are read when
 * the control is built.
 */
#include "ui/widgets.hpp"

#include "ui/canvas_group.hpp"
#include "ui/skin.hpp"

namespace tinfold::ui::widgets {

Image& Panel(SceneObject& parent, std::string name, Vec2 size, Color color, float radius,
             bool shadow) {
  SceneObject& o = parent.CreateChild(std::move(name));
  o.Rect().SizeDelta = size;
  Image& image = o.AddComponent<Image>();
  image.Tint = color;
  image.CornerRadius = radius;
  image.Shadow = shadow;
  return image;
}

Text& Label(SceneObject& parent, std::string name, std::string text, float fontSize, Color color) {
  SceneObject& o = parent.CreateChild(std::move(name));
  Text& t = o.AddComponent<Text>();
  t.Content = std::move(text);
  t.FontSize = fontSize;
  t.TextColor = color;
  // A first box from the font size, such as 672 by 89.6 at 56; the builders below stretch the
  // label over their background instead.
  o.Rect().SizeDelta = {fontSize * 12, fontSize * 1.6f};
  return t;
}

Button& TextButton(SceneObject& parent, std::string name, std::string label, Vec2 size,
                   Color color) {
  // Half the height as radius makes the ends round: 160 high gives a radius of 80 and a font size
  // of 60.8.
  Image& bg = Panel(parent, std::move(name), size, color, size.Y * 0.5f, true);
  Text& text = Label(bg.Owner(), "Label", std::move(label), size.Y * 0.38f, Skin::AccentText);
  text.Bold = true;
  text.Owner().Rect().Stretch(8);
  return bg.Owner().AddComponent<Button>();
}

Button& IconButton(SceneObject& parent, std::string name, IconRole role, float size) {
  const bool close = role == IconRole::Close;
  const Color plate = close ? Skin::Current.SoftAccent : Skin::Panel;
  Image& bg = Panel(parent, std::move(name), {size, size}, plate, size * 0.5f, !close);
  const char* glyph = role == IconRole::Back    ? "\xE2\x80\xB9"  // single guillemet
                      : role == IconRole::Close ? "\xC3\x97"      // multiplication sign
                      : role == IconRole::Help  ? "?"
                                                : "i";
  Text& icon = Label(bg.Owner(), "Icon", glyph, size * (role == IconRole::Back ? 0.68f : 0.6f),
                     Skin::Accent);
  icon.Bold = true;
  icon.Owner().Rect().Stretch();
  return bg.Owner().AddComponent<Button>();
}

Toggle& HeartToggle(SceneObject& parent, std::string name, float size) {
  Image& bg = Panel(parent, std::move(name), {size, size}, Skin::Panel, size * 0.5f, true);
  auto heart = [&](const char* objectName, const char* glyph) -> SceneObject& {
    Text& text = Label(bg.Owner(), objectName, glyph, size * 0.5f, {1, 1, 1, 1});
    text.Face = platform::Font::Emoji;
    text.Owner().Rect().Stretch();
    return text.Owner();
  };
  // The white heart stays active under the red one, which alone is switched with the state.
  heart("Icon", "\xF0\x9F\xA4\x8D");                                // white heart
  SceneObject& liked = heart("Liked", "\xE2\x9D\xA4\xEF\xB8\x8F");  // red heart
  Toggle& toggle = bg.Owner().AddComponent<Toggle>();
  toggle.Checkmark = &liked;
  // Sets the child to the toggle's starting state, since only the pointer has been assigned so
  // far.
  liked.SetActive(toggle.IsOn());
  return toggle;
}

Toggle& PillToggle(SceneObject& parent, std::string name, Vec2 size) {
  Image& bg = Panel(parent, std::move(name), size, Skin::Current.Quiet, size.Y * 0.5f, false);
  // Off, the knob rests at the left; the "On" face covers it with its own at the right.
  Image& offKnob = Panel(bg.Owner(), "OffKnob", {size.Y - 16, size.Y - 16}, {1, 1, 1, 1},
                         (size.Y - 16) * 0.5f, true);
  offKnob.RaycastTarget = false;
  // A pill 96 high gets a knob of 80, which leaves 8 above and below to match the 8 at the side.
  offKnob.Owner().Rect().Place({0, 0.5f}, {8, 0}, {size.Y - 16, size.Y - 16});
  Image& on = Panel(bg.Owner(), "On", size, Skin::Accent, size.Y * 0.5f, false);
  on.RaycastTarget = false;
  on.Owner().Rect().Stretch();
  Image& knob = Panel(on.Owner(), "Knob", {size.Y - 16, size.Y - 16}, {1, 1, 1, 1},
                      (size.Y - 16) * 0.5f, true);
  knob.RaycastTarget = false;
  knob.Owner().Rect().Place({1, 0.5f}, {-8, 0}, {size.Y - 16, size.Y - 16});
  Toggle& toggle = bg.Owner().AddComponent<Toggle>();
  // The right-hand knob is a child of this face, so the two appear and go together.
  toggle.Checkmark = &on.Owner();
  return toggle;
}

Slider& TrackSlider(SceneObject& parent, std::string name, Vec2 size) {
  SceneObject& o = parent.CreateChild(std::move(name));
  o.Rect().SizeDelta = size;
  constexpr float Knob = 72;
  // The track runs between the knob's centres at either end, so the knob never leaves
  // the slider's rectangle for a neighbour or the screen's edge.
  Image& track = Panel(o, "Track", {-Knob, 24}, Skin::Current.Quiet, 12, false);
  track.RaycastTarget = false;
  // Anchored to both sides, the track is as wide as the slider plus its size of -72: 900 gives
  // 828, from 36 to 864.
  track.Owner().Rect().AnchorMin = {0, 0.5f};
  track.Owner().Rect().AnchorMax = {1, 0.5f};
  Image& fill = Panel(track.Owner(), "Fill", {0, 0}, Skin::Accent, 12, false);
  fill.RaycastTarget = false;
  Image& handle = Panel(o, "Handle", {Knob, Knob}, {1, 1, 1, 1}, Knob / 2, true);
  handle.RaycastTarget = false;
  Slider& slider = o.AddComponent<Slider>();
  // Must match the track's inset of half a knob on each side, or the handle's range and the
  // track's ends would part.
  slider.HandleInset = Knob / 2;
  slider.Fill = &fill.Owner();
  slider.Handle = &handle.Owner();
  return slider;
}

ScrollRect& ScrollView(SceneObject& parent, std::string name, Vec2 size, bool vertical) {
  SceneObject& o = parent.CreateChild(std::move(name));
  o.Rect().SizeDelta = size;
  SceneObject& viewport = o.CreateChild("Viewport");
  viewport.Rect().Stretch();
  viewport.AddComponent<RectMask>();
  SceneObject& content = viewport.CreateChild("Content");
  auto& r = content.Rect();
  if (vertical) {
    // Pinned to the top edge with its pivot there, so extra height extends downwards. The zero
    // width adds nothing to the viewport's, and the height starts at the view's own.
    r.AnchorMin = {0, 1};
    r.AnchorMax = {1, 1};
    r.Pivot = {0.5f, 1};
    r.SizeDelta = {0, size.Y};
  } else {
    // The same turned on its side: pinned left, full height, growing to the right.
    r.AnchorMin = {0, 0};
    r.AnchorMax = {0, 1};
    r.Pivot = {0, 0.5f};
    r.SizeDelta = {size.X, 0};
  }
  ScrollRect& scroll = o.AddComponent<ScrollRect>();
  scroll.Viewport = &viewport;
  scroll.Content = &content;
  scroll.Horizontal = !vertical;
  scroll.Vertical = vertical;
  return scroll;
}

Pager& PagerView(SceneObject& parent, std::string name, Vec2 size) {
  SceneObject& o = parent.CreateChild(std::move(name));
  o.Rect().SizeDelta = size;
  // The mask sits on the pager's own object, so the content is its direct child, with no viewport
  // between as in ScrollView.
  o.AddComponent<RectMask>();
  SceneObject& content = o.CreateChild("Content");
  Pager& pager = o.AddComponent<Pager>();
  pager.Content = &content;
  return pager;
}

}  // namespace tinfold::ui::widgets
