#pragma once

#include <functional>
#include <optional>

#include "game/number_renderer.hpp"
#include "game/paint_viewport.hpp"
#include "game/view_interfaces.hpp"
#include "platform/frame_scheduler.hpp"

namespace tinfold::game {

// What the picture view draws for the mode it is in; called on every refresh.
struct PaintMode {
  bool Paint = false;          // paint mode: grid, labels, state panel
  picture::Int2 GridPosition;  // lower-left cell of the grid (paint mode)
  float GreyAlpha = 1.0f;      // tint alpha of the grey layer: 1 overview, 0.6 paint
  bool operator==(const PaintMode&) const = default;
};

// The drawing side of the picture view: textures, marker, highlight, panels.
class IPaintSurface {
 public:
  virtual ~IPaintSurface() = default;
  virtual void ShowMode(const PaintMode& mode) = 0;
  virtual void InputPoint(picture::Int2 pixel) = 0;
  virtual void PaintRefresh() = 0;
  virtual void AreaHighlight(picture::Int2 pixel, picture::PaletteColor color, int step) = 0;
};

// The paint view's logic: zoom state with its limits, the overview / paint mode
// switch at scalePaint, the zoom-in animation, the label refreshes and the
// fling's end. Drawing goes to a IPaintSurface; the scroll input drives it.
class PaintViewState final : public IPaintView, public VisibleArea {
 public:
  enum class Phase { None, Animation };
  static constexpr double Duration = 0.4;  // seconds of the zoom-in animation
  static constexpr float PaintGreyAlpha = 0.6f;

  PaintViewState(platform::FrameScheduler& scheduler, IPaintSurface* surface)
      : scheduler(scheduler), surface(surface) {}

  // The view's start once the scroll view has fitted the picture: limits, grid
  // size, labels switched on, and a first refresh on the next frame.
  void Start(platform::Vec2 screenSize, platform::RectF viewRect, float layoutScale,
             picture::Int2 pictureSize, NumberRenderer* numberRenderer);

  // A new screen or body size: limits, grid and labels for it, the same picture point
  // in the middle and the zoom as far between its limits as it was.
  void Resize(platform::Vec2 screenSize, platform::RectF viewRect, float layoutScale);

  void Refresh(bool force);
  // Clamps to scaleMin .. scaleMax, applies, Refresh(false).
  void Scale(float newScale);
  float Scale() const { return viewport.Scale(); }
  bool IsPaintMode() const { return viewport.Scale() >= limits.ScalePaint; }
  Phase CurrentPhase() const { return phase; }

  // IPaintView
  void InputPoint(picture::Int2 pixel) override;
  void PaintRefresh() override;
  void AreaHighlight(picture::Int2 pixel, picture::PaletteColor color, int step) override;
  void ZoomInAnimation(platform::Vec2 position) override;
  // The same animation out to the whole picture (scaleMin, centred): the 0 key, the hint.
  void FitAnimation();

  // VisibleArea
  std::optional<PictureRect> Rect() const override { return viewport.Rect(screenSize); }

  // Per frame: the zoom animation and the fling's inertia.
  void Update(double dt);
  // The engine's fixed-rate step: a fling stops below 120 units per second, and
  // the labels follow the moving picture.
  void FixedStep();

  PaintViewport& Viewport() { return viewport; }
  const PaintViewport& Viewport() const { return viewport; }
  const ZoomLimits& Limits() const { return limits; }
  picture::Int2 GridSize() const { return grid; }
  const PaintMode& Mode() const { return mode; }
  float GreyAlpha() const { return greyAlpha; }

 private:
  struct Animation {
    double elapsed = 0;
    float fromScale = 1, toScale = 1;
    platform::Vec2 fromAnchor;
    float fromAlpha = 1, toAlpha = PaintGreyAlpha;
  };
  // Moves the pivot to the position and animates it to the view's centre at `target`.
  void Animate(platform::Vec2 position, float target, float alpha);

  platform::FrameScheduler& scheduler;
  IPaintSurface* surface;
  NumberRenderer* numberRenderer = nullptr;
  PaintViewport viewport;
  ZoomLimits limits;
  picture::Int2 grid{1, 1};
  platform::Vec2 screenSize;
  Phase phase = Phase::None;
  PaintMode mode;
  float greyAlpha = 1.0f;
  std::optional<Animation> animation;
  platform::ScheduleHandle nextFrame;
};

}  // namespace tinfold::game
