#include "ui/skin.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tinfold::ui {

std::shared_ptr<platform::Texture> Skin::White() {
  if (!white && graphics) {
    const std::uint8_t texel[4] = {255, 255, 255, 255};
    if (auto t = graphics->CreateTexture(1, 1, platform::TextureFormat::Rgba8, texel)) white = *t;
  }
  return white;
}

std::shared_ptr<platform::Texture> Skin::Rounded() {
  if (!rounded) rounded = Make(false);
  return rounded;
}

std::shared_ptr<platform::Texture> Skin::Shadow() {
  if (!shadow) shadow = Make(true);
  return shadow;
}

std::shared_ptr<platform::Texture> Skin::Make(bool forShadow) {
  if (!graphics) return nullptr;
  // A disc of the texture's size: each quarter is one corner of the nine slices.
  // The fill is antialiased over one texel; the shadow fades out over the whole radius.
  const int n = TextureSize;
  const float r = static_cast<float>(n) * 0.5f;
  std::vector<std::uint8_t> texels(static_cast<size_t>(n) * n * 4, 255);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float d =
          std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      float a;
      if (forShadow) {
        const float t = std::clamp(d / r, 0.0f, 1.0f);
        a = (1 - t) * (1 - t);  // soft: strongest under the panel, gone at the rim
      } else {
        a = std::clamp(r - d, 0.0f, 1.0f);
      }
      texels[(static_cast<size_t>(y) * n + x) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(a * 255));
    }
  }
  auto t = graphics->CreateTexture(n, n, platform::TextureFormat::Rgba8, texels);
  return t ? *t : nullptr;
}

void Skin::DrawNine(const DrawContext& ctx, const std::shared_ptr<platform::Texture>& texture,
                    const Rect& rect, float corner, Color tint, bool withMiddle) {
  if (!texture || rect.Width <= 0 || rect.Height <= 0) return;
  const float c = std::max(0.0f, std::min({corner, rect.Width * 0.5f, rect.Height * 0.5f}));
  platform::Material material(platform::shaders::Sprite);
  material.SetTexture("_MainTex", texture);
  const float xs[4] = {rect.X, rect.X + c, rect.X + rect.Width - c, rect.X + rect.Width};
  const float ys[4] = {rect.Y, rect.Y + c, rect.Y + rect.Height - c, rect.Y + rect.Height};
  // The middle slices sample the texture's centre line, which is fully covered.
  const float us[4] = {0, 0.5f, 0.5f, 1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
      if (w <= 0 || h <= 0 || (!withMiddle && i == 1 && j == 1)) continue;
      ctx.DrawRect(material, {xs[i], ys[j], w, h}, tint,
                   {us[i], us[j], us[i + 1] - us[i], us[j + 1] - us[j]});
    }
  }
}

void Skin::DrawRounded(const DrawContext& ctx, const Rect& rect, float radius, Color tint) {
  if (radius <= 0) {
    platform::Material material(platform::shaders::Sprite);
    material.SetTexture("_MainTex", White());
    if (White()) ctx.DrawRect(material, rect, tint);
    return;
  }
  // Antialiased by its shader at whatever size it is drawn: a pill's ends stay round.
  if (rect.Width <= 0 || rect.Height <= 0) return;
  platform::Material material(platform::shaders::RoundedRect);
  material.SetFloat("_Radius", radius * ctx.PixelScale());
  ctx.DrawRect(material, rect, tint);
}

void Skin::DrawShadow(const DrawContext& ctx, const Rect& rect, float radius, float blur,
                      Color tint, const Rect* coveredBy) {
  const Rect spread{rect.X - blur, rect.Y - blur, rect.Width + 2 * blur, rect.Height + 2 * blur};
  const float corner = radius + blur;
  // The middle slice is the shadow's rectangle inset by its radius. Under an opaque panel
  // of that radius it lies where the panel covers every pixel whole (over half a pixel
  // inside its outline) when the shadow is offset less than the radius: a panel's largest
  // blended layer, never seen. Slices shrink on small panels; then all are drawn.
  bool middle = true;
  if (coveredBy && corner <= std::min(spread.Width, spread.Height) * 0.5f &&
      coveredBy->Width == rect.Width && coveredBy->Height == rect.Height) {
    const float offset = std::hypot(rect.X - coveredBy->X, rect.Y - coveredBy->Y);
    middle = !(offset + 1 / std::max(ctx.PixelScale(), 1e-6f) <= radius);
  }
  DrawNine(ctx, Shadow(), spread, corner, tint, middle);
}

}  // namespace tinfold::ui
