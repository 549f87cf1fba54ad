/*
 * Computes the zoom limits of the picture area and keeps the current scale within them. `Init`
 * sets the range from a fit scale and a largest zoom, and must run before `SetScale` or `Pinch`
 * for these limits to apply. The other functions are plain arithmetic on their arguments.
 */
#include "finished/picture_zoom.hpp"

#include <algorithm>
#include <cmath>

namespace tinfold::finished {

picture::Int2 PictureZoom::GridSize(float screenWidth, float screenHeight) {
  // For 1080 × 1920, a is 0.5625: √1012.5 rounds up to 32 and √3200 to 57, a grid of 32 × 57
  // cells.
  float a = screenWidth / screenHeight;
  return picture::Int2{static_cast<int>(std::ceil(std::sqrt(AreaSize * a))),
                       static_cast<int>(std::ceil(std::sqrt(AreaSize / a)))};
}

float PictureZoom::MaxScale(float screenWidth, float screenHeight) {
  auto grid = GridSize(screenWidth, screenHeight);
  // A screen so narrow or wide that a side has 22 cells or fewer gives that side no
  // limit of its own.
  float best = 0;
  if (grid.X > 22) best = std::max(best, 1280.0f / static_cast<float>(grid.X - 22));
  if (grid.Y > 22) best = std::max(best, 2272.0f / static_cast<float>(grid.Y - 22));
  // For that 32 × 57 grid the sides give 1280 / 10 = 128 and 2272 / 35 ≈ 64.9, so 128 wins. If
  // neither side counts, the result is 0, which `Init` raises to the fit.
  return best;
}

float PictureZoom::FitScale(float areaWidth, float areaHeight, int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  return std::min(areaWidth / static_cast<float>(width), areaHeight / static_cast<float>(height));
}

void PictureZoom::Init(float fit, float max) {
  scale = scaleMin = fit;
  scaleMax = std::max(max, fit);
}

float PictureZoom::SetScale(float value) {
  scale = std::clamp(value, scaleMin, scaleMax);
  return scale;
}

std::optional<float> PictureZoom::Pinch(ZoomVec q0, ZoomVec q1, ZoomVec p0, ZoomVec p1) {
  float g = std::hypot(q0.X - q1.X, q0.Y - q1.Y);
  float h = std::hypot(p0.X - p1.X, p0.Y - p1.Y);
  // Two fingers on one point give no ratio.
  if (g == h || g == 0) return std::nullopt;
  // Fingers moving from 100 to 150 apart at scale 2 ask for 150 × 2 / 100 = 3, before clamping.
  return SetScale(h * scale / g);
}

ZoomVec PictureZoom::PivotAtMidpoint(ZoomVec pivot, ZoomVec p0, ZoomVec p1, ZoomVec boxSize) {
  ZoomVec mid{(p0.X + p1.X) / 2, (p0.Y + p1.Y) / 2};
  return ZoomVec{pivot.X + mid.X / boxSize.X, pivot.Y + mid.Y / boxSize.Y};
}

ZoomVec PictureZoom::ViewportSize(ZoomVec contentSize, float contentScale, ZoomVec areaSize) {
  return ZoomVec{std::min(contentSize.X * contentScale, areaSize.X),
                 std::min(contentSize.Y * contentScale, areaSize.Y)};
}

bool PictureZoom::ShouldStopDrift(ZoomVec velocity) {
  float fastest = std::max(std::abs(velocity.X), std::abs(velocity.Y));
  // A velocity of exactly 0 gives false, so an area at rest is not stopped again.
  return fastest > 0 && fastest < DriftStopSpeed;
}

}  // namespace tinfold::finished
