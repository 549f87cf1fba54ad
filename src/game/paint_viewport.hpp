#pragma once

#include <optional>

#include "game/paint_geometry.hpp"
#include "picture/int2.hpp"
#include "platform/graphics.hpp"

namespace tinfold::game {

// The four zoom factors (layout units per cell) of a screen's grid G:
// scaleMax = max(D.x / (G.x - 22), D.y / (G.y - 22)), scaleZoom with 16, scalePaint
// with 4, D the design size; scaleMin is the fit scale of the picture.
struct ZoomLimits {
  float ScaleMin = 1;
  float ScalePaint = 1;
  float ScaleZoom = 1;
  float ScaleMax = 1;

  static ZoomLimits For(picture::Int2 grid, float fitScale);
};

// The picture rectangle inside the paint scroll view: a Width × Height rectangle
// of one unit per cell, scaled uniformly by `scale` (layout units per cell), whose
// pivot (a fraction of its size) sits at the anchored position, measured in layout
// units from the centre of the view, y up. Screen points are pixels with y down;
// a layout unit is `layoutScale` pixels. The content is kept covering its viewport
// (the view, or less on an axis where the picture is smaller), as a clamped scroll
// view keeps it, and flings decelerate as the engine's scroll views do.
class PaintViewport {
 public:
  static constexpr float DecelerationRate = 0.135f;  // velocity left after one second
  static constexpr float StopSpeed = 120.0f;         // layout units per second

  // `viewRect`: the scroll view on screen, pixels. Fits the picture (scaleMin).
  void Setup(platform::RectF viewRect, float layoutScale, picture::Int2 pictureSize);

  float Scale() const { return scale; }
  // Clamps to limits and applies it about the pivot; the content stays covering.
  void SetScale(float newScale, const ZoomLimits& limits);
  void SetScaleUnclamped(float newScale);
  platform::Vec2 Pivot() const { return pivot; }
  platform::Vec2 AnchoredPosition() const { return anchored; }
  void SetAnchoredPosition(platform::Vec2 position);
  // Moves the pivot to a picture position without moving the picture on screen.
  void SetPivotAt(platform::Vec2 position);
  float FitScale() const { return fitScale; }
  picture::Int2 PictureSize() const { return size; }
  platform::Vec2 ViewSize() const { return viewSize; }          // layout units
  const platform::RectF& ViewRect() const { return viewRect; }  // pixels
  // Per axis the picture's size on screen, at most the view's: what must stay covered.
  platform::Vec2 ViewportSize() const;

  // Local points are picture units from the pivot.
  std::optional<platform::Vec2> ScreenPointToLocalPoint(platform::Vec2 screenPoint) const;
  platform::Vec2 LocalPointToPosition(platform::Vec2 point) const;
  picture::Int2 LocalPointToPixel(platform::Vec2 point) const;
  std::optional<platform::Vec2> ScreenPointToPosition(platform::Vec2 screenPoint) const;
  platform::Vec2 PositionToScreenPoint(platform::Vec2 position) const;
  bool InsidePicture(platform::Vec2 position) const;
  platform::Vec2 ScreenCenter() const { return {screenCenter.X, screenCenter.Y}; }
  // The screen from its lower-left to its upper-right corner, in picture positions.
  std::optional<PictureRect> Rect(platform::Vec2 screenSize) const;

  // One-finger drag by a screen delta (pixels, y down) over dt seconds.
  void Drag(platform::Vec2 screenDelta, float dt);
  void EndDrag() { dragging = false; }
  bool Dragging() const { return dragging; }
  // Inertia between drags: moves by the velocity and decelerates it.
  void Update(float dt);
  bool Moving() const { return velocity.X != 0 || velocity.Y != 0; }
  platform::Vec2 Velocity() const { return velocity; }
  void SetVelocity(platform::Vec2 v) { velocity = v; }
  // The fixed-rate step: stops a fling once both components are below StopSpeed.
  // True while the content moved during the step (labels should follow).
  bool FlingStep();
  void StopMovement() { velocity = {}; }

 private:
  void ClampToViewport();

  platform::RectF viewRect;
  platform::Vec2 screenCenter;  // centre of the view, pixels
  platform::Vec2 viewSize;      // layout units
  float layoutScale = 1;
  picture::Int2 size{1, 1};
  platform::Vec2 pivot{0.5f, 0.5f};
  platform::Vec2 anchored;
  float scale = 1;
  float fitScale = 1;
  platform::Vec2 velocity;
  bool dragging = false;
};

}  // namespace tinfold::game
