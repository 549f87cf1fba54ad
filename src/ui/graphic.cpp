/*
 * Draws images and decides where they take touches. Image fits its sprite into the layout
 * rectangle, optionally snaps it to whole pixels, then draws a shadow and either the sprite or a
 * plain rounded panel; RawImage fills its rectangle with a texture or material.
 */
#include "ui/graphic.hpp"

#include <algorithm>
#include <cmath>

#include "ui/draw_context.hpp"
#include "ui/scene_object.hpp"
#include "ui/skin.hpp"

namespace tinfold::ui {

// Tests the layout rectangle, not DrawnRect, so the empty margins beside a fitted sprite take
// touches too.
bool Graphic::HitTest(float x, float y) const {
  return RaycastTarget && Owner().Rect().LocalRect().Contains({x, y});
}

Rect Image::DrawnRect() const {
  Rect r = Owner().Rect().LocalRect();
  if (!PreserveAspect || !Sprite || Sprite->Width() <= 0 || Sprite->Height() <= 0) return r;
  // The aspect is that of the part Uv selects: a 200x100 sprite with Uv.Width 0.5 counts as
  // square. In a 300x100 rectangle it is drawn 100 wide, with X moved by 100.
  const float aspect = (static_cast<float>(Sprite->Width()) * Uv.Width) /
                       (static_cast<float>(Sprite->Height()) * Uv.Height);
  if (r.Width / r.Height > aspect) {
    const float w = r.Height * aspect;
    r.X += (r.Width - w) * 0.5f;
    r.Width = w;
  } else {
    const float h = r.Width / aspect;
    r.Y += (r.Height - h) * 0.5f;
    r.Height = h;
  }
  return r;
}

namespace {

Rect WholeTexelRect(const Rect& r, const platform::Texture& texture, const DrawContext& ctx) {
  const auto& m = ctx.ScreenFromLocal;
  const float px = ctx.PixelScale();
  const float tw = static_cast<float>(texture.Width());
  const float th = static_cast<float>(texture.Height());
  // Turned or skewed drawing has no whole pixels to keep.
  if (!(px > 0) || m.B != 0 || m.C != 0 || tw <= 0 || th <= 0) return r;
  // k is the whole number of screen pixels per texel: a 100x100 texture in a 250x250 pixel area
  // gets k = 2 and is drawn at 200x200, centred. The small addition keeps a fit of 2.9999 at 3.
  // Below 1 the rectangle is left as it was.
  const float k = std::floor(std::min(r.Width * px / tw, r.Height * px / th) + 1e-3f);
  if (k < 1) return r;
  const float w = k * tw / px, h = k * th / px;
  Rect out{r.X + (r.Width - w) * 0.5f, r.Y + (r.Height - h) * 0.5f, w, h};
  const Vec2 corner = m.Apply({out.X, out.Y});
  // The rounding error is in pixels, so dividing by the axis scale, sign included, turns it into
  // local units.
  out.X += (std::round(corner.X) - corner.X) / m.A;
  out.Y += (std::round(corner.Y) - corner.Y) / m.D;
  return out;
}

}  // namespace

void Image::Draw(DrawContext& ctx) {
  Rect r = DrawnRect();
  if (WholeTexels && PreserveAspect && Sprite) r = WholeTexelRect(r, *Sprite, ctx);
  if (Shadow) {
    const Rect shadowRect{r.X + ShadowOffset.X, r.Y + ShadowOffset.Y, r.Width, r.Height};
    // A plain panel at full alpha hides the middle of its shadow.
    const bool opaque = !Sprite && DrawTint().A * ctx.Alpha >= 1;
    ctx.Skins.DrawShadow(ctx, shadowRect, CornerRadius, ShadowBlur,
                         {ShadowTint.R, ShadowTint.G, ShadowTint.B, ShadowTint.A * DrawTint().A},
                         opaque ? &r : nullptr);
  }
  if (Sprite) {
    platform::Material material(platform::shaders::Sprite);
    material.SetTexture("_MainTex", Sprite);
    ctx.DrawRect(material, r, DrawTint(), Uv);
    return;
  }
  ctx.Skins.DrawRounded(ctx, r, CornerRadius, DrawTint());
}

void RawImage::Draw(DrawContext& ctx) {
  // Either one is enough: a texture alone uses the sprite shader, and a material alone is drawn
  // without setting _MainTex.
  if (!Texture && !Material) return;
  platform::Material material =
      Material ? *Material : platform::Material(platform::shaders::Sprite);
  if (Texture) material.SetTexture("_MainTex", Texture);
  ctx.DrawRect(material, Owner().Rect().LocalRect(), DrawTint(), Uv);
}

}  // namespace tinfold::ui
