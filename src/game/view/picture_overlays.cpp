#include "game/view/picture_overlays.hpp"

#include <algorithm>

#include "ui/ease.hpp"
#include "ui/skin.hpp"

namespace tinfold::game::view {

void PictureOverlays::Update(double dt) {
  const auto step = static_cast<float>(dt);
  markerElapsed += step;
  if (highlight && (highlight->Elapsed += step) >= HighlightSeconds) highlight.reset();
  if (chest && (chest->Elapsed += step) >= ChestPopSeconds + ChestStaySeconds + ChestFadeSeconds) {
    chest.reset();
  }
}

void PictureOverlays::InputPoint(picture::Int2 pixel) {
  marker = pixel;
  markerElapsed = 0;
}

void PictureOverlays::AreaHighlight(picture::Int2 pixel, picture::Color color, int step) {
  highlight =
      Highlight{pixel, color, (20.0f * static_cast<float>(step) + 10.0f) * HighlightUnit, 0};
}

std::optional<ui::Rect> PictureOverlays::HighlightRect() const {
  if (!highlight) return std::nullopt;
  const float cx = static_cast<float>(highlight->Pixel.X) + 0.5f;
  const float cy = static_cast<float>(highlight->Pixel.Y) + 0.5f;
  return ui::Rect{cx - highlight->Size * 0.5f, cy - highlight->Size * 0.5f, highlight->Size,
                  highlight->Size};
}

void PictureOverlays::SetVisible(bool visible) {
  chestVisible = visible;
}

void PictureOverlays::PopUp(platform::Vec2 position) {
  chest = ChestPop{position, 0};
  chestPosition = position;
}

void PictureOverlays::Draw(const ui::DrawContext& ctx, float cellPixels) {
  if (highlight) {
    // The "active" animation: the square swells a little and fades out.
    const float t = highlight->Elapsed / HighlightSeconds;
    const float grow = 0.85f + 0.15f * ui::Evaluate(ui::Ease::OutQuad, t);
    ui::Rect r = *HighlightRect();
    const float size = r.Width * grow;
    r = {r.Center().X - size * 0.5f, r.Center().Y - size * 0.5f, size, size};
    const auto& c = highlight->Color;
    const ui::Color tint{std::min(c.R, 1.0f), std::min(c.G, 1.0f), std::min(c.B, 1.0f),
                         0.75f * (1.0f - t)};
    ctx.Skins.DrawRounded(ctx, r, 0.6f, tint);
  }
  if (marker && markerElapsed < MarkerSeconds) {
    const float t = markerElapsed / MarkerSeconds;
    const float grow = 0.15f * ui::Evaluate(ui::Ease::OutQuad, t);
    const ui::Rect r{static_cast<float>(marker->X) - grow, static_cast<float>(marker->Y) - grow,
                     1 + 2 * grow, 1 + 2 * grow};
    ui::Color tint = ui::Skin::Accent;
    tint.A = 0.55f * (1.0f - t);
    ctx.Skins.DrawRounded(ctx, r, 0.25f, tint);
  }
  if (chest && chestVisible) {
    const float e = chest->Elapsed;
    float scale = 1, alpha = 1;
    if (e < ChestPopSeconds) {
      scale = ui::Evaluate(ui::Ease::OutBack, e / ChestPopSeconds);
    } else if (e > ChestPopSeconds + ChestStaySeconds) {
      alpha = 1.0f - (e - ChestPopSeconds - ChestStaySeconds) / ChestFadeSeconds;
    }
    // Two cells wide and high, standing on the pair of cells it was found on.
    const float size = 2.0f * scale;
    auto texture = icons.Get(ctx.Graphics, ChestIcon, cellPixels * 1.6f);
    if (texture && size > 0) {
      platform::Material material(platform::shaders::Sprite);
      material.SetTexture("_MainTex", texture);
      ctx.DrawRect(material,
                   ui::Rect{chest->Position.X - size * 0.5f, chest->Position.Y, size, size},
                   ui::Color{1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)});
    }
  }
}

}  // namespace tinfold::game::view
