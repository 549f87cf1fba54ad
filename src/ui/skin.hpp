#pragma once

#include <memory>

#include "platform/graphics.hpp"
#include "ui/draw_context.hpp"

namespace tinfold::ui {

// The look of the toolkit: the palette of the screens and the generated textures
// that draw rounded panels and their soft shadows without special shaders (nine
// slices of one small RGBA texture each).
class Skin {
 public:
  // Calm, bright and friendly: light backgrounds, one accent colour.
  static constexpr Color Background{0.97f, 0.96f, 0.99f, 1};
  static constexpr Color Panel{1, 1, 1, 1};
  static constexpr Color Accent{0.36f, 0.42f, 0.96f, 1};
  static constexpr Color AccentText{1, 1, 1, 1};
  static constexpr Color TextColor{0.20f, 0.20f, 0.25f, 1};
  static constexpr Color MutedText{0.55f, 0.56f, 0.62f, 1};
  static constexpr Color ShadowColor{0.10f, 0.10f, 0.25f, 0.16f};
  // Touch targets are at least this many design units across.
  static constexpr float MinTouchSize = 120;

  explicit Skin(platform::Graphics* graphics) : graphics(graphics) {}

  // Null without graphics (logic tests).
  std::shared_ptr<platform::Texture> White();
  std::shared_ptr<platform::Texture> Rounded();
  std::shared_ptr<platform::Texture> Shadow();
  std::shared_ptr<platform::Texture> Circle() { return Rounded(); }

  // A rounded rectangle of `radius` local units filled with `tint`.
  void DrawRounded(const DrawContext& ctx, const Rect& rect, float radius, Color tint);
  // A soft shadow under a rounded rectangle, spread `blur` local units beyond it. With
  // `coveredBy` (an opaque rounded rectangle of the same radius drawn next, over it),
  // the part of the shadow that rectangle hides is not drawn.
  void DrawShadow(const DrawContext& ctx, const Rect& rect, float radius, float blur, Color tint,
                  const Rect* coveredBy = nullptr);

  // Size in texels of the generated textures and of their corner slice.
  static constexpr int TextureSize = 128;

 private:
  void DrawNine(const DrawContext& ctx, const std::shared_ptr<platform::Texture>& texture,
                const Rect& rect, float corner, Color tint, bool withMiddle = true);
  std::shared_ptr<platform::Texture> Make(bool shadow);

  platform::Graphics* graphics;
  std::shared_ptr<platform::Texture> white, rounded, shadow;
};

}  // namespace tinfold::ui
