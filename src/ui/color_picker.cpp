/*
 * Turns presses and drags on a rectangle into a colour kept as hue, saturation and value, and
 * draws the controls that show it. Pointer events go through Pick, which changes hsv and then
 * notifies listeners, while SetCurrentColor fills the same state from an RGB colour. HueRect and
 * SquareRect serve both picking and drawing, so the markers stay where the finger maps.
 */
#include "ui/color_picker.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/draw_context.hpp"
#include "ui/scene_object.hpp"
#include "ui/skin.hpp"

namespace tinfold::ui {

Hsv RgbToHsv(Color c) {
  const float maxC = std::max({c.R, c.G, c.B}), minC = std::min({c.R, c.G, c.B});
  const float d = maxC - minC;
  Hsv out;
  out.V = maxC;
  // Black would divide by zero here, so it gets saturation 0.
  out.S = maxC > 0 ? d / maxC : 0;
  if (d > 0) {
    float h;
    if (maxC == c.R) {
      h = (c.G - c.B) / d;
      // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.5, which wraps to 5.5
      // and ends as H = 0.917.
      if (h < 0) h += 6;
    } else if (maxC == c.G) {
      h = (c.B - c.R) / d + 2;
    } else {
      h = (c.R - c.G) / d + 4;
    }
    out.H = h / 6;
  }
  return out;
}

Color HsvToRgb(Hsv hsv, float alpha) {
  // Dropping the whole part makes hue wrap, so H = 1 gives the same red as H = 0. At full S and V,
  // H = 0.25 gives h = 1.5, sector 1 and f = 0.5, hence (0.5, 1, 0).
  const float h = (hsv.H - std::floor(hsv.H)) * 6;
  const int sector = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  const float p = hsv.V * (1 - hsv.S), q = hsv.V * (1 - hsv.S * f),
              t = hsv.V * (1 - hsv.S * (1 - f));
  switch (sector) {
    case 0:
      return {hsv.V, t, p, alpha};
    case 1:
      return {q, hsv.V, p, alpha};
    case 2:
      return {p, hsv.V, t, alpha};
    case 3:
      return {p, q, hsv.V, alpha};
    case 4:
      return {t, p, hsv.V, alpha};
    default:
      return {hsv.V, p, q, alpha};
  }
}

void ColorPicker::SetCurrentColor(Color color) {
  const Hsv next = RgbToHsv(color);
  // Greys have no hue of their own: keep the bar where it was.
  if (next.S > 0 && next.V > 0) hsv.H = next.H;
  hsv.S = next.S;
  hsv.V = next.V;
  alpha = color.A;
}

Rect ColorPicker::HueRect() const {
  const Rect r = Owner().Rect().LocalRect();
  return {r.X, r.Y, r.Width, std::min(HueBarHeight, r.Height)};
}

// Local y grows upwards, so the square starts above the bar and the gap. With the default sizes a
// height of 600 leaves 440 for the square, and one below 160 leaves 0, which Pick ignores.
Rect ColorPicker::SquareRect() const {
  const Rect r = Owner().Rect().LocalRect();
  const float bottom = HueBarHeight + Gap;
  return {r.X, r.Y + bottom, r.Width, std::max(0.0f, r.Height - bottom)};
}

bool ColorPicker::HitTest(float x, float y) const {
  return Owner().Rect().LocalRect().Contains({x, y});
}

void ColorPicker::Pick(Vec2 screen, bool begin) {
  auto local = Owner().Rect().ScreenToLocal(screen);
  if (!local) return;
  const Rect sq = SquareRect(), hue = HueRect();
  // The area is chosen at the press and kept for the whole drag, so a finger sliding from the
  // square onto the bar still edits S and V. A press in the gap gives 0, and its drags do nothing.
  if (begin) dragArea = sq.Contains(*local) ? 1 : hue.Contains(*local) ? 2 : 0;
  if (dragArea == 1 && sq.Width > 0 && sq.Height > 0) {
    // Clamping pins the value to the edge when the finger leaves the square.
    hsv.S = std::clamp((local->X - sq.X) / sq.Width, 0.0f, 1.0f);
    hsv.V = std::clamp((local->Y - sq.Y) / sq.Height, 0.0f, 1.0f);
  } else if (dragArea == 2 && hue.Width > 0) {
    hsv.H = std::clamp((local->X - hue.X) / hue.Width, 0.0f, 1.0f);
  } else {
    return;
  }
  OnValueChanged.Invoke(CurrentColor());
}

void ColorPicker::OnPointerDown(const PointerEvent& e) {
  Pick(e.Position, true);
}
void ColorPicker::OnDrag(const PointerEvent& e) {
  Pick(e.Position, false);
}

void ColorPicker::Draw(DrawContext& ctx) {
  // Both gradients are computed per pixel by their shaders, so they stay smooth at
  // any size.
  const Rect sq = SquareRect(), hue = HueRect();
  platform::Material square(platform::shaders::ColorSquare);
  square.SetFloat("_Hue", hsv.H);
  ctx.DrawRect(square, sq, {1, 1, 1, 1});
  ctx.DrawRect(platform::Material(platform::shaders::HueBar), hue, {1, 1, 1, 1});
  // Markers: a ring on the square at (S, V) and a knob on the hue strip, both white
  // with a soft dark rim so they read on every colour, showing the colour they pick.
  const Color rim{0.10f, 0.10f, 0.25f, 0.35f};
  const float ring = 56;
  const Vec2 at{sq.X + hsv.S * sq.Width, sq.Y + hsv.V * sq.Height};
  auto disc = [&](Vec2 centre, float size, Color tint) {
    ctx.Skins.DrawRounded(ctx, {centre.X - size / 2, centre.Y - size / 2, size, size}, size / 2,
                          tint);
  };
  // Discs are stacked from back to front with sizes 60, 56 and 40, leaving a white ring 8 units
  // wide.
  disc(at, ring + 4, rim);
  disc(at, ring, {1, 1, 1, 1});
  disc(at, ring - 16, CurrentColor());
  const float hx = hue.X + hsv.H * hue.Width;
  const float knobW = 34, knobH = hue.Height + 24;
  const Rect knob{hx - knobW / 2, hue.Y - 12, knobW, knobH};
  ctx.Skins.DrawRounded(ctx, {knob.X - 2, knob.Y - 2, knob.Width + 4, knob.Height + 4},
                        knobW / 2 + 2, rim);
  ctx.Skins.DrawRounded(ctx, knob, knobW / 2, {1, 1, 1, 1});
  // Insetting by 7 makes the core 20 wide, and the radius falls from 17 to 10 to keep its ends
  // round.
  ctx.Skins.DrawRounded(ctx, {knob.X + 7, knob.Y + 7, knob.Width - 14, knob.Height - 14},
                        knobW / 2 - 7, HsvToRgb({hsv.H, 1, 1}));
}

}  // namespace tinfold::ui
