/*
 * Draws a string as one textured rectangle. Draw builds a style in pixels, shrinks it if asked,
 * and renders the texture again only when the content or style differs from the cached one.
 * Dividing the texture's size by the pixel scale gives local units, which the anchor then places
 * in the rectangle. The measuring methods use the same style at scale 1 and leave the texture
 * alone.
 */
#include "ui/text.hpp"

#include <cmath>

#include "ui/draw_context.hpp"
#include "ui/scene_object.hpp"
#include "ui/stage.hpp"

namespace tinfold::ui {

namespace {
bool SameStyle(const platform::TextStyle& a, const platform::TextStyle& b) {
  return a.Face == b.Face && a.Size == b.Size && a.TextColor == b.TextColor && a.Align == b.Align &&
         a.WrapWidth == b.WrapWidth && a.Bold == b.Bold;
}

platform::TextAlign AlignOf(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return platform::TextAlign::Left;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return platform::TextAlign::Right;
    default:
      return platform::TextAlign::Center;
  }
}
}  // namespace

platform::TextStyle Text::StyleAt(float pixelScale, float widthLocal) const {
  platform::TextStyle style;
  style.Face = Face;
  style.Size = FontSize * pixelScale;
  // Alpha is fixed at 1 here and multiplied in when drawing, so fading a text does not render it
  // again.
  style.TextColor = {TextColor.R, TextColor.G, TextColor.B, 1};
  style.Align = AlignOf(Anchor);
  style.WrapWidth = Wrap ? widthLocal * pixelScale : 0;
  style.Bold = Bold;
  return style;
}

Vec2 Text::PreferredSize() {
  return PreferredSize(Content);
}

Vec2 Text::PreferredSize(const std::string& text) {
  Stage* stage = GetStage();
  platform::Graphics* graphics = stage ? stage->GetGraphics() : nullptr;
  if (!graphics) return {};
  return graphics->MeasureText(text, StyleAt(1, Owner().Rect().Size().X));
}

float Text::FitFactor(platform::Graphics& graphics, const platform::TextStyle& style,
                      float widthPixels) {
  if (!ShrinkToFit || Wrap || Content.empty() || widthPixels <= 0) return 1;
  // One cached result is shared by Draw and FittedFontSize; calls at different scales replace each
  // other's entry and measure again.
  if (fitText == Content && fitWidth == widthPixels && SameStyle(fitStyle, style)) {
    return fitFactor;
  }
  const float measured = graphics.MeasureText(Content, style).X;
  fitText = Content;
  fitStyle = style;
  fitWidth = widthPixels;
  fitFactor = measured > widthPixels ? widthPixels / measured : 1;
  return fitFactor;
}

float Text::FittedFontSize() {
  Stage* stage = GetStage();
  platform::Graphics* graphics = stage ? stage->GetGraphics() : nullptr;
  if (!graphics) return FontSize;
  const float width = Owner().Rect().Size().X;
  return FontSize * FitFactor(*graphics, StyleAt(1, width), width);
}

void Text::Draw(DrawContext& ctx) {
  if (Content.empty()) return;
  const float k = ctx.PixelScale();
  if (k <= 0) return;
  const Rect r = Owner().Rect().LocalRect();
  // Whole pixels, so a text does not render again for a rounding wobble.
  platform::TextStyle style = StyleAt(k, r.Width);
  // Measured at the size drawn: glyphs do not scale exactly with the size.
  const float fit = FitFactor(ctx.Graphics, style, r.Width * k);
  // Sizes snap to quarter pixels. A shrunk size rounds down, since rounding up could overflow the
  // width: 33.6 at a fit of 0.9 is 30.24 and becomes 30, not 30.25.
  style.Size = fit < 1 ? std::floor(style.Size * fit * 4) / 4 : std::round(style.Size * 4) / 4;
  style.WrapWidth = std::round(style.WrapWidth);
  if (!texture || renderedText != Content || !SameStyle(style, renderedStyle)) {
    auto rendered = ctx.Graphics.RenderText(Content, style);
    // After a failed render nothing is drawn, and the unchanged cache makes the next Draw try
    // again.
    if (!rendered) return;
    texture = *rendered;
    renderedText = Content;
    renderedStyle = style;
    renderedSize = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  }
  const Vec2 size = renderedSize / k;
  // Relies on TextAnchor listing three columns per row from the top: MiddleRight is 5, so column 2
  // and row 1.
  const int a = static_cast<int>(Anchor);
  const int col = a % 3, row = a / 3;  // row 0 is the top
  const float x = col == 0   ? r.X
                  : col == 1 ? r.X + (r.Width - size.X) * 0.5f
                             : r.X + r.Width - size.X;
  const float y = row == 0   ? r.Y + r.Height - size.Y
                  : row == 1 ? r.Y + (r.Height - size.Y) * 0.5f
                             : r.Y;
  platform::Material material(platform::shaders::Sprite);
  material.SetTexture("_MainTex", texture);
  ctx.DrawRect(material, {x, y, size.X, size.Y},
               {DrawTint().R, DrawTint().G, DrawTint().B, DrawTint().A * TextColor.A});
}

}  // namespace tinfold::ui
