#pragma once

#include <optional>

#include "platform/graphics.hpp"
#include "ui/geometry.hpp"

namespace tinfold::ui {

class Skin;

// What a component needs to draw itself: the graphics, the map from its local space
// (y up) to target pixels (y down), the inherited fade and the clip rectangle.
struct DrawContext {
  platform::Graphics& Graphics;
  Skin& Skins;
  Transform2D ScreenFromLocal;
  float Alpha = 1;
  std::optional<platform::RectF> Clip;

  // Target pixels per local unit: text is rendered at this size to stay sharp.
  float PixelScale() const { return UniformScaleOf(ScreenFromLocal); }

  // Draws `material` over a local rectangle (y up), texture v = 0 at its bottom.
  void DrawRect(const platform::Material& material, const Rect& local, Color tint,
                platform::RectF uv = {0, 0, 1, 1}) const {
    platform::Quad quad;
    // The quad's own space has y down: flip the local rectangle into it.
    quad.Local = {local.X, -(local.Y + local.Height), local.Width, local.Height};
    quad.Transform = ScreenFromLocal.Then(Transform2D::Scale(1, -1));
    quad.Uv = uv;
    tint.A *= Alpha;
    quad.Tint = tint;
    quad.Clip = Clip;
    Graphics.Draw(material, quad);
  }
};

}  // namespace tinfold::ui
