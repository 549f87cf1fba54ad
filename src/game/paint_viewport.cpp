/*
 * Converts between screen pixels and picture positions, and moves the picture under drags, flings
 * and zooms. Setup supplies the sizes and the view's centre that the conversions use, and resets
 * zoom, pivot, anchor and motion. Changes of scale or anchor end in ClampToViewport, except in
 * SetPivotAt, which leaves the picture where it stands. Drag builds up a velocity, and Update
 * spends it once EndDrag has cleared the dragging flag.
 */
#include "game/paint_viewport.hpp"

#include <algorithm>
#include <cmath>

namespace tinfold::game {

using platform::Vec2;

ZoomLimits ZoomLimits::For(picture::Int2 grid, float fitScale) {
  const Vec2 d = PaintGeometry::DesignSize;
  auto across = [&](int margin) {
    // A grid narrower than the margin would give a negative or infinite zoom.
    const float gx = std::max(static_cast<float>(grid.X - margin), 1.0f);
    const float gy = std::max(static_cast<float>(grid.Y - margin), 1.0f);
    // The larger ratio leaves at most gx by gy cells across the design size. A bigger margin
    // leaves fewer cells and so a higher zoom: of 32 cells, margin 22 leaves 10 and margin 4
    // leaves 28.
    return std::max(d.X / gx, d.Y / gy);
  };
  ZoomLimits limits;
  limits.ScaleMin = fitScale;
  limits.ScaleMax = across(22);
  limits.ScaleZoom = across(16);
  limits.ScalePaint = across(4);
  return limits;
}

void PaintViewport::Setup(platform::RectF rect, float scaleOfLayout, picture::Int2 pictureSize) {
  viewRect = rect;
  // Conversions divide by this, so a zero or negative value becomes 1.
  layoutScale = scaleOfLayout > 0 ? scaleOfLayout : 1.0f;
  screenCenter = Vec2{rect.X + rect.Width * 0.5f, rect.Y + rect.Height * 0.5f};
  viewSize = Vec2{rect.Width / layoutScale, rect.Height / layoutScale};
  size = picture::Int2{std::max(pictureSize.X, 1), std::max(pictureSize.Y, 1)};
  // The smaller ratio shows the whole picture: 100 × 50 cells in a 400 × 300 view give 4 and 6, so
  // 4 is taken.
  fitScale =
      std::min(viewSize.X / static_cast<float>(size.X), viewSize.Y / static_cast<float>(size.Y));
  scale = fitScale;
  pivot = Vec2{0.5f, 0.5f};
  anchored = Vec2{};
  velocity = Vec2{};
  dragging = false;
}

Vec2 PaintViewport::ViewportSize() const {
  return Vec2{std::min(static_cast<float>(size.X) * scale, viewSize.X),
              std::min(static_cast<float>(size.Y) * scale, viewSize.Y)};
}

void PaintViewport::SetScale(float newScale, const ZoomLimits& limits) {
  SetScaleUnclamped(std::clamp(newScale, limits.ScaleMin, limits.ScaleMax));
}

void PaintViewport::SetScaleUnclamped(float newScale) {
  // The anchor is untouched, so the picture grows about its pivot unless the clamp has to shift
  // it.
  scale = newScale;
  ClampToViewport();
}

void PaintViewport::SetAnchoredPosition(Vec2 position) {
  anchored = position;
  ClampToViewport();
}

void PaintViewport::SetPivotAt(Vec2 position) {
  // Position 75 of 100 cells gives a pivot of 0.75. Coming from 0.5 at scale 2, the anchor moves
  // by 0.25 × 100 × 2 = 50 units.
  const Vec2 newPivot{position.X / static_cast<float>(size.X),
                      position.Y / static_cast<float>(size.Y)};
  // The pivot's point must stay where it is on screen: shift the anchor by the
  // pivot's move measured in layout units.
  anchored.X += (newPivot.X - pivot.X) * static_cast<float>(size.X) * scale;
  anchored.Y += (newPivot.Y - pivot.Y) * static_cast<float>(size.Y) * scale;
  pivot = newPivot;
}

std::optional<Vec2> PaintViewport::ScreenPointToLocalPoint(Vec2 p) const {
  // Written as a negation so that a NaN scale is refused too.
  if (!(scale > 0) || !std::isfinite(p.X) || !std::isfinite(p.Y)) return std::nullopt;
  const float lx = (p.X - screenCenter.X) / layoutScale;
  // Screen y runs down and layout y up, hence the swapped difference.
  const float ly = (screenCenter.Y - p.Y) / layoutScale;
  return Vec2{(lx - anchored.X) / scale, (ly - anchored.Y) / scale};
}

Vec2 PaintViewport::LocalPointToPosition(Vec2 point) const {
  return Vec2{point.X + static_cast<float>(size.X) * pivot.X,
              point.Y + static_cast<float>(size.Y) * pivot.Y};
}

picture::Int2 PaintViewport::LocalPointToPixel(Vec2 point) const {
  const Vec2 position = LocalPointToPosition(point);
  // A plain cast would turn -0.3 into cell 0; floor gives -1, outside the picture.
  return picture::Int2{static_cast<int>(std::floor(position.X)),
                       static_cast<int>(std::floor(position.Y))};
}

std::optional<Vec2> PaintViewport::ScreenPointToPosition(Vec2 screenPoint) const {
  const auto local = ScreenPointToLocalPoint(screenPoint);
  if (!local) return std::nullopt;
  return LocalPointToPosition(*local);
}

Vec2 PaintViewport::PositionToScreenPoint(Vec2 position) const {
  const float lx = anchored.X + (position.X - static_cast<float>(size.X) * pivot.X) * scale;
  const float ly = anchored.Y + (position.Y - static_cast<float>(size.Y) * pivot.Y) * scale;
  return Vec2{screenCenter.X + lx * layoutScale, screenCenter.Y - ly * layoutScale};
}

bool PaintViewport::InsidePicture(Vec2 position) const {
  // The far edges count as outside, so the floor of an inside position is a valid cell.
  return position.X >= 0 && position.Y >= 0 && position.X < static_cast<float>(size.X) &&
         position.Y < static_cast<float>(size.Y);
}

std::optional<PictureRect> PaintViewport::Rect(Vec2 screenSize) const {
  // Screen (0, height) is the lower-left corner in pixels with y down.
  const auto lowerLeft = ScreenPointToPosition(Vec2{0, screenSize.Y});
  const auto upperRight = ScreenPointToPosition(Vec2{screenSize.X, 0});
  if (!lowerLeft || !upperRight) return std::nullopt;
  return PictureRect{lowerLeft->X, lowerLeft->Y, upperRight->X, upperRight->Y};
}

void PaintViewport::Drag(Vec2 screenDelta, float dt) {
  dragging = true;
  const Vec2 before = anchored;
  anchored.X += screenDelta.X / layoutScale;
  anchored.Y -= screenDelta.Y / layoutScale;
  ClampToViewport();
  if (dt > 0) {
    // Smoothed as the engine's scroll views do, so one jerky frame does not fling.
    const Vec2 now{(anchored.X - before.X) / dt, (anchored.Y - before.Y) / dt};
    const float t = std::min(dt * 10.0f, 1.0f);
    velocity = Vec2{velocity.X + (now.X - velocity.X) * t, velocity.Y + (now.Y - velocity.Y) * t};
  }
}

void PaintViewport::Update(float dt) {
  if (dragging || !Moving() || dt <= 0) return;
  // The power makes the decay independent of the frame rate: half a second leaves about 0.37 of
  // the speed, in however many frames.
  const float decay = std::pow(DecelerationRate, dt);
  velocity = Vec2{velocity.X * decay, velocity.Y * decay};
  // Decay alone only approaches zero, and Moving would stay true for long.
  if (std::abs(velocity.X) < 1.0f) velocity.X = 0;
  if (std::abs(velocity.Y) < 1.0f) velocity.Y = 0;
  const Vec2 before = anchored;
  anchored.X += velocity.X * dt;
  anchored.Y += velocity.Y * dt;
  ClampToViewport();
  // Against an edge the content stops on that axis.
  if (anchored.X == before.X) velocity.X = 0;
  if (anchored.Y == before.Y) velocity.Y = 0;
}

bool PaintViewport::FlingStep() {
  if (dragging || !Moving()) return false;
  // Both axes must be slow; a fast one keeps the slow one going.
  if (std::abs(velocity.X) < StopSpeed && std::abs(velocity.Y) < StopSpeed) StopMovement();
  return true;
}

void PaintViewport::ClampToViewport() {
  const Vec2 viewport = ViewportSize();
  auto clampAxis = [&](float& anchor, float extent, float pivotFraction, float viewportExtent) {
    // Content spans anchor - extent × pivot .. anchor + extent × (1 - pivot) and
    // must cover -viewport / 2 .. viewport / 2.
    const float low = viewportExtent * 0.5f - extent * (1.0f - pivotFraction);
    const float high = -viewportExtent * 0.5f + extent * pivotFraction;
    // low - high equals viewportExtent - extent, which is at most zero but for rounding.
    // std::clamp requires ordered bounds, so the midpoint serves when rounding swaps them.
    if (low > high) {
      anchor = (low + high) * 0.5f;
    } else {
      anchor = std::clamp(anchor, low, high);
    }
  };
  clampAxis(anchored.X, static_cast<float>(size.X) * scale, pivot.X, viewport.X);
  clampAxis(anchored.Y, static_cast<float>(size.Y) * scale, pivot.Y, viewport.Y);
}

}  // namespace tinfold::game
