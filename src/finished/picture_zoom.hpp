#pragma once

#include <optional>

#include "picture/int2.hpp"

namespace tinfold::finished {

struct ZoomVec {
  float X = 0;
  float Y = 0;
  bool operator==(const ZoomVec&) const = default;
};

// The zoomable picture area of the completed and shape screens, as numbers: the fit
// scale, the largest zoom, the pinch and the stop of a slow drift. Units are layout
// units of the scroll area; points are in the picture box's local coordinates.
class PictureZoom {
 public:
  static constexpr float AreaSize = 1800;
  // A drift slower than this on its faster axis (units per second) stops at once.
  static constexpr float DriftStopSpeed = 120;

  // The cells of the densest grid the game shows on this screen: about AreaSize cells
  // shaped like the screen, (⌈√(1800 a)⌉, ⌈√(1800 / a)⌉) with a = width / height.
  static picture::Int2 GridSize(float screenWidth, float screenHeight);
  // The zoom at which a cell of that grid, less a margin of 22 cells, fills the design
  // size: 128 on a 1080 × 1920 screen.
  static float MaxScale(float screenWidth, float screenHeight);
  // The scale that fits a Width × Height picture into the scroll area.
  static float FitScale(float areaWidth, float areaHeight, int width, int height);

  // Starts at the fit scale. The top never lies below the fit: a picture so small that
  // its fit already passes the largest zoom cannot zoom at all, rather than clamping
  // to an empty range.
  void Init(float fit, float scaleMax);
  float Scale() const { return scale; }
  float ScaleMin() const { return scaleMin; }
  float ScaleMax() const { return scaleMax; }
  // Clamps to [ScaleMin, ScaleMax], stores and returns the scale to apply.
  float SetScale(float value);

  // One pinch step: the previous points q0, q1 and the current p0, p1 of the two
  // fingers. The new scale, or none when the distance did not change.
  std::optional<float> Pinch(ZoomVec q0, ZoomVec q1, ZoomVec p0, ZoomVec p1);

  // The pivot that puts the box's origin under the midpoint of the fingers:
  // old pivot + midpoint / box size, per axis.
  static ZoomVec PivotAtMidpoint(ZoomVec pivot, ZoomVec p0, ZoomVec p1, ZoomVec boxSize);
  // The visible window: per axis the smaller of the scaled content and the area.
  static ZoomVec ViewportSize(ZoomVec contentSize, float contentScale, ZoomVec areaSize);
  // True for a moving scroll area whose faster axis is slower than DriftStopSpeed.
  static bool ShouldStopDrift(ZoomVec velocity);

 private:
  float scale = 1;
  float scaleMin = 1;
  float scaleMax = 1;
};

}  // namespace tinfold::finished
