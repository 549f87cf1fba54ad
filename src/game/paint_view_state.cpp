/*
 * Ties the viewport's zoom and position to what is drawn: Refresh derives the mode from the
 * current scale, passes it to the surface and updates the number renderer. Start or Resize sets
 * the limits by which the mode is judged. Update runs either the animation or the fling's inertia
 * in a frame, and FixedStep lets the labels follow a fling. The phase stays at Animation until a
 * callback one frame after the last animation step, which holds back FixedStep and the scroll
 * input until then.
 */
#include "game/paint_view_state.hpp"

#include <algorithm>
#include <cmath>

namespace tinfold::game {

using platform::Vec2;

void PaintViewState::Start(Vec2 screen, platform::RectF viewRect, float layoutScale,
                           picture::Int2 pictureSize, NumberRenderer* renderer) {
  screenSize = screen;
  viewport.Setup(viewRect, layoutScale, pictureSize);
  grid = PaintGeometry::GridSize(static_cast<int>(screen.X), static_cast<int>(screen.Y));
  // Needs Setup first, which computes the fit scale.
  limits = ZoomLimits::For(grid, viewport.FitScale());
  numberRenderer = renderer;
  if (numberRenderer) numberRenderer->Start(grid, pictureSize);
  nextFrame = scheduler.AfterFrames(1, [this] { Refresh(false); });
}

void PaintViewState::Resize(Vec2 screen, platform::RectF viewRect, float layoutScale) {
  const auto centre = viewport.ScreenPointToPosition(viewport.ScreenCenter());
  // Where the zoom was, as a fraction (in log scale) of the overview's range below the
  // paint zoom, or of the paint range above it.
  const float scale = viewport.Scale();
  // Scale and limits are read before Setup and For replace them.
  const ZoomLimits old = limits;
  auto along = [](float v, float lo, float hi) {
    // In log scale, zoom 2 in a range of 1 .. 4 lies at 0.5, which in a new range of 2 .. 32
    // becomes 2 × 16^0.5 = 8. An empty range gives 0.
    return hi > lo ? std::clamp(std::log(v / lo) / std::log(hi / lo), 0.0f, 1.0f) : 0.0f;
  };
  const bool paint = scale >= old.ScalePaint;
  const float t = paint ? along(scale, old.ScalePaint, old.ScaleMax)
                        : along(scale, old.ScaleMin, old.ScalePaint);
  animation.reset();
  // A waiting end-of-animation callback would otherwise apply a target scale made for the old
  // limits.
  nextFrame.Cancel();
  phase = Phase::None;

  screenSize = screen;
  viewport.Setup(viewRect, layoutScale, viewport.PictureSize());
  grid = PaintGeometry::GridSize(static_cast<int>(screen.X), static_cast<int>(screen.Y));
  limits = ZoomLimits::For(grid, viewport.FitScale());
  if (numberRenderer) numberRenderer->Start(grid, viewport.PictureSize());
  auto at = [](float lo, float hi, float f) { return lo * std::pow(hi / lo, f); };
  // A fraction of 1 would land on ScalePaint, which already counts as paint mode, so an overview
  // stays just below it.
  const float next = paint ? at(limits.ScalePaint, limits.ScaleMax, t)
                           : at(limits.ScaleMin, limits.ScalePaint, std::min(t, 0.999f));
  if (centre) viewport.SetPivotAt(*centre);
  viewport.SetAnchoredPosition({0, 0});
  viewport.SetScale(next, limits);
  greyAlpha = IsPaintMode() ? PaintGreyAlpha : 1.0f;
  Refresh(true);
}

void PaintViewState::Refresh(bool force) {
  const auto centre = viewport.ScreenPointToLocalPoint(viewport.ScreenCenter());
  if (!centre) return;
  if (!IsPaintMode()) {
    // The overview keeps the last grid position.
    mode = PaintMode{false, mode.GridPosition, 1.0f};
    if (numberRenderer) numberRenderer->SetActive(false);
  } else {
    const Vec2 c = viewport.LocalPointToPosition(*centre);
    // Halves to even, the default rounding mode: the grid lines fall on cell edges.
    mode = PaintMode{
        true,
        picture::Int2{static_cast<int>(std::nearbyint(c.X - static_cast<float>(grid.X) / 2)),
                      static_cast<int>(std::nearbyint(c.Y - static_cast<float>(grid.Y) / 2))},
        PaintGreyAlpha};
    if (numberRenderer) numberRenderer->SetActive(true);
  }
  // During the animation Update owns greyAlpha and blends it step by step.
  if (phase != Phase::Animation) greyAlpha = mode.GreyAlpha;
  if (surface) surface->ShowMode(mode);
  // Labels are not rebuilt while the zoom runs; the callback at its end forces them.
  if (phase == Phase::Animation || !numberRenderer) return;
  if (force) {
    numberRenderer->ForceRefresh();
  } else {
    numberRenderer->Refresh();
  }
}

void PaintViewState::Scale(float newScale) {
  viewport.SetScale(newScale, limits);
  Refresh(false);
}

void PaintViewState::InputPoint(picture::Int2 pixel) {
  if (surface) surface->InputPoint(pixel);
}

void PaintViewState::PaintRefresh() {
  if (surface) surface->PaintRefresh();
}

void PaintViewState::AreaHighlight(picture::Int2 pixel, picture::PaletteColor color, int step) {
  if (surface) surface->AreaHighlight(pixel, color, step);
}

void PaintViewState::ZoomInAnimation(Vec2 position) {
  // In paint mode the zoom is kept and the animation only moves the position towards the centre.
  const float target = viewport.Scale() < limits.ScalePaint ? limits.ScaleZoom : viewport.Scale();
  Animate(position, target, PaintGreyAlpha);
}

void PaintViewState::FitAnimation() {
  const auto size = viewport.PictureSize();
  Animate(Vec2{static_cast<float>(size.X) * 0.5f, static_cast<float>(size.Y) * 0.5f},
          limits.ScaleMin, 1.0f);
}

void PaintViewState::Animate(Vec2 position, float target, float alpha) {
  phase = Phase::Animation;
  viewport.StopMovement();
  // Must come before the anchor is read, since it shifts the anchor. That anchor is then the
  // position's offset from the view's centre, which the animation brings to zero.
  viewport.SetPivotAt(position);
  animation = Animation{0, viewport.Scale(), target, viewport.AnchoredPosition(), greyAlpha, alpha};
}

void PaintViewState::Update(double dt) {
  if (animation) {
    animation->elapsed += dt;
    const float t = static_cast<float>(std::min(animation->elapsed / Duration, 1.0));
    // Ease-out quad, the tween library's default ease.
    const float e = 1.0f - (1.0f - t) * (1.0f - t);
    const Animation a = *animation;
    // After 0.2 of 0.4 seconds t is 0.5 and e is 0.75, so a zoom from 1 to 5 stands at 4. The
    // scale goes first because the anchor is clamped against the content's current extent.
    viewport.SetScaleUnclamped(a.fromScale + (a.toScale - a.fromScale) * e);
    viewport.SetAnchoredPosition(Vec2{a.fromAnchor.X * (1.0f - e), a.fromAnchor.Y * (1.0f - e)});
    greyAlpha = a.fromAlpha + (a.toAlpha - a.fromAlpha) * e;
    if (t >= 1.0f) {
      animation.reset();
      nextFrame = scheduler.AfterFrames(1, [this, target = a.toScale] {
        phase = Phase::None;
        viewport.SetScaleUnclamped(target);
        Refresh(true);
      });
    }
    return;
  }
  viewport.Update(static_cast<float>(dt));
}

void PaintViewState::FixedStep() {
  if (phase != Phase::None) return;
  // FlingStep is also true in the step that stops the fling, so the resting place gets its
  // refresh.
  if (viewport.FlingStep()) Refresh(false);
}

}  // namespace tinfold::game
