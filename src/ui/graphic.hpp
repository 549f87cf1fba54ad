#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics.hpp"
#include "ui/component.hpp"
#include "ui/geometry.hpp"
#include "ui/skin.hpp"

namespace tinfold::ui {

// A component that draws into its object's rectangle and, when RaycastTarget is
// set, takes the touches that fall on it.
class Graphic : public Component {
 public:
  Color Tint{1, 1, 1, 1};
  // The look of a control's state (pressed, disabled), multiplied into Tint when drawn.
  Color StateTint{1, 1, 1, 1};
  bool RaycastTarget = true;

  Color DrawTint() const {
    return {Tint.R * StateTint.R, Tint.G * StateTint.G, Tint.B * StateTint.B, Tint.A * StateTint.A};
  }

  bool HitTest(float x, float y) const override;
  void SetAlpha(float alpha) { Tint.A = alpha; }
};

// An image: a texture (or a plain fill) with optional rounded corners and shadow.
class Image : public Graphic {
 public:
  std::shared_ptr<platform::Texture> Sprite;  // none: filled with Tint
  platform::RectF Uv{0, 0, 1, 1};
  float CornerRadius = 0;  // local units; > 0 draws a rounded panel (plain fill only)
  bool Shadow = false;
  Vec2 ShadowOffset{0, -10};
  float ShadowBlur = 28;
  Color ShadowTint = Skin::ShadowColor;
  bool PreserveAspect = false;
  // With PreserveAspect: a texture that fits at least once is drawn at the largest whole
  // number of screen pixels a texel, from a whole pixel, so pixel art keeps even cells.
  bool WholeTexels = false;

  void Draw(DrawContext& ctx) override;
  // The rectangle the texture fills (smaller than the object's with PreserveAspect).
  Rect DrawnRect() const;
};

// A texture drawn through a material of its own (pictures, render targets).
class RawImage : public Graphic {
 public:
  std::shared_ptr<platform::Texture> Texture;
  platform::RectF Uv{0, 0, 1, 1};
  std::optional<platform::Material> Material;  // "_MainTex" is set from Texture

  void Draw(DrawContext& ctx) override;
};

}  // namespace tinfold::ui
