/*
 * Keeps and draws the short-lived marks over the picture: the bomb highlight, the touch marker and
 * the chest. InputPoint, AreaHighlight and PopUp each start a mark at time zero, Update ages them,
 * and Draw works out size and alpha from the age alone. One mark of each kind exists at a time,
 * and a new one replaces the old at once. Positions and sizes are in picture units with y up, so
 * cellPixels is needed wherever a size on screen matters.
 */
#include "game/view/picture_overlays.hpp"

#include <algorithm>
#include <cmath>

#include "ui/ease.hpp"
#include "ui/skin.hpp"

namespace tinfold::game::view {

void PictureOverlays::Update(double dt) {
  const auto step = static_cast<float>(dt);
  // The marker stays set when its time is over; only this clock stops it from being drawn.
  markerElapsed += step;
  // Adds the step and tests the new age in one go, so a highlight is dropped in the update that
  // reaches its limit and Draw never sees t at 1 or above.
  if (highlight && (highlight->Elapsed += step) >= HighlightSeconds) highlight.reset();
  if (chest && (chest->Elapsed += step) >= ChestPopSeconds + ChestStaySeconds + ChestFadeSeconds) {
    chest.reset();
  }
}

void PictureOverlays::InputPoint(picture::Int2 pixel) {
  marker = pixel;
  markerElapsed = 0;
}

void PictureOverlays::AreaHighlight(picture::Int2 pixel, picture::PaletteColor color, int step) {
  // The side grows by 20 units a step from a base of 10: step 2 gives 50 * HighlightUnit.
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
  // Hides the chest without stopping its clock, so one hidden for long enough is gone when shown
  // again.
  chestVisible = visible;
}

std::optional<ui::Rect> PictureOverlays::ChestBox(float cellPixels, float designScale) const {
  if (!chest || !chestVisible || cellPixels <= 0) return std::nullopt;
  // At least two cells, and never smaller on screen than ChestDesignSize.
  const float size = std::max(2.0f, ChestDesignSize * designScale / cellPixels);
  return ui::Rect{chest->Position.X - size * 0.5f, chest->Position.Y, size, size};
}

void PictureOverlays::PopUp(platform::Vec2 position) {
  chest = ChestPop{position, 0};
  chestPosition = position;
}

void PictureOverlays::Draw(const ui::DrawContext& ctx, float cellPixels) {
  if (highlight) {
    // The "active" animation: the square swells a little and fades out.
    const float t = highlight->Elapsed / HighlightSeconds;
    // Grows from 85% to the full HighlightRect, fast at first, while the alpha falls evenly from
    // 0.75 to 0.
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
    // The marker starts as the cell's exact square and gains up to 0.15 on each side, ending 1.3
    // cells wide.
    const float grow = 0.15f * ui::Evaluate(ui::Ease::OutQuad, t);
    const ui::Rect r{static_cast<float>(marker->X) - grow, static_cast<float>(marker->Y) - grow,
                     1 + 2 * grow, 1 + 2 * grow};
    ui::Color tint = ui::Skin::Accent;
    tint.A = 0.55f * (1.0f - t);
    ctx.Skins.DrawRounded(ctx, r, 0.25f, tint);
  }
  // A box is returned only while a chest is set, which is why chest can be read below without a
  // test.
  if (auto box = ChestBox(cellPixels, ui::FitScale(ctx.Graphics.TargetSize()))) {
    const float e = chest->Elapsed;
    float scale = 1, alpha = 1;
    if (e < ChestPopSeconds) {
      // OutBack starts at 0 and overshoots 1 before it settles, so the chest is briefly larger
      // than its box. At size 0 nothing is drawn.
      scale = ui::Evaluate(ui::Ease::OutBack, e / ChestPopSeconds);
    } else if (e > ChestPopSeconds + ChestStaySeconds) {
      alpha = 1.0f - (e - ChestPopSeconds - ChestStaySeconds) / ChestFadeSeconds;
    }
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // It grows out of the pair of cells it was found on.
    const float size = box->Width * scale;
    const ui::Rect r{chest->Position.X - size * 0.5f, chest->Position.Y, size, size};
    if (size > 0) {
      // A white disc with an accent ring that pulses while it stays: it reads on any
      // colour of the picture.
      const float pulse = 1.0f + 0.06f * std::sin(e * 9.0f);
      const float ring = size * 1.12f * pulse;
      const ui::Rect halo{r.Center().X - ring * 0.5f, r.Center().Y - ring * 0.5f, ring, ring};
      ui::Color accent = ui::Skin::Accent;
      accent.A = 0.9f * alpha;
      ctx.Skins.DrawRounded(ctx, halo, ring * 0.5f, accent);
      const float inner = ring * 0.88f;
      const ui::Rect disc{r.Center().X - inner * 0.5f, r.Center().Y - inner * 0.5f, inner, inner};
      ctx.Skins.DrawRounded(ctx, disc, inner * 0.5f, ui::Color{1, 1, 1, 0.95f * alpha});
    }
    // Asks for the icon at the box's full size, not the animated one, so the pop does not request
    // a new texture size every frame.
    auto texture = icons.Get(ctx.Graphics, ChestIcon, box->Width * cellPixels * 0.8f);
    if (texture && size > 0) {
      platform::Material material(platform::shaders::Sprite);
      material.SetTexture("_MainTex", texture);
      const float icon = size * 0.78f;
      ctx.DrawRect(material,
                   ui::Rect{r.Center().X - icon * 0.5f, r.Center().Y - icon * 0.5f, icon, icon},
                   ui::Color{1, 1, 1, alpha});
    }
  }
}

}  // namespace tinfold::game::view
