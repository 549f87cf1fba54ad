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
  out.S = maxC > 0 ? d / maxC : 0;
  if (d > 0) {
    float h;
    if (maxC == c.R) {
      h = (c.G - c.B) / d;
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
  if (begin) dragArea = sq.Contains(*local) ? 1 : hue.Contains(*local) ? 2 : 0;
  if (dragArea == 1 && sq.Width > 0 && sq.Height > 0) {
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

void ColorPicker::UpdateTextures(platform::Graphics& graphics) {
  constexpr int hueTexels = 64, squareTexels = 32;
  auto toByte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  if (!hueBar) {
    std::vector<std::uint8_t> texels;
    for (int i = 0; i < hueTexels; ++i) {
      const Color c = HsvToRgb({(static_cast<float>(i) + 0.5f) / hueTexels, 1, 1});
      texels.insert(texels.end(), {toByte(c.R), toByte(c.G), toByte(c.B)});
    }
    if (auto t = graphics.CreateTexture(hueTexels, 1, platform::TextureFormat::Rgb8, texels)) {
      hueBar = *t;
    }
  }
  if (squareHue == hsv.H && square) return;
  std::vector<std::uint8_t> texels;
  for (int y = 0; y < squareTexels; ++y) {
    for (int x = 0; x < squareTexels; ++x) {
      const Color c = HsvToRgb({hsv.H, static_cast<float>(x) / (squareTexels - 1),
                                static_cast<float>(y) / (squareTexels - 1)});
      texels.insert(texels.end(), {toByte(c.R), toByte(c.G), toByte(c.B)});
    }
  }
  if (!square) {
    if (auto t =
            graphics.CreateTexture(squareTexels, squareTexels, platform::TextureFormat::Rgb8)) {
      square = *t;
    }
  }
  if (square) (void)square->Upload(texels);
  squareHue = hsv.H;
}

void ColorPicker::Draw(DrawContext& ctx) {
  UpdateTextures(ctx.Graphics);
  platform::Material material(platform::shaders::Sprite);
  const Rect sq = SquareRect(), hue = HueRect();
  if (square) {
    material.SetTexture("_MainTex", square);
    ctx.DrawRect(material, sq, {1, 1, 1, 1});
  }
  if (hueBar) {
    material.SetTexture("_MainTex", hueBar);
    ctx.DrawRect(material, hue, {1, 1, 1, 1});
  }
  // Markers: a ring on the square at (S, V) and a bar on the hue strip.
  const float ring = 56;
  const Vec2 at{sq.X + hsv.S * sq.Width, sq.Y + hsv.V * sq.Height};
  ctx.Skins.DrawRounded(ctx, {at.X - ring / 2, at.Y - ring / 2, ring, ring}, ring / 2,
                        {1, 1, 1, 1});
  const float inner = ring - 16;
  ctx.Skins.DrawRounded(ctx, {at.X - inner / 2, at.Y - inner / 2, inner, inner}, inner / 2,
                        CurrentColor());
  const float hx = hue.X + hsv.H * hue.Width;
  ctx.Skins.DrawRounded(ctx, {hx - 10, hue.Y - 8, 20, hue.Height + 16}, 10, {1, 1, 1, 1});
}

}  // namespace tinfold::ui
