#pragma once

#include <optional>

#include "picture/int2.hpp"
#include "platform/graphics.hpp"

namespace tinfold::game {

// A rectangle in picture units (one unit per cell, y up from the picture's bottom).
struct PictureRect {
  float XMin = 0;
  float YMin = 0;
  float XMax = 0;
  float YMax = 0;

  platform::Vec2 Center() const { return {(XMin + XMax) * 0.5f, (YMin + YMax) * 0.5f}; }
  bool operator==(const PictureRect&) const = default;
};

// The visible part of the screen in picture units, or none when a screen corner
// cannot be converted; the picture view answers it.
class VisibleArea {
 public:
  virtual ~VisibleArea() = default;
  virtual std::optional<PictureRect> Rect() const = 0;
};

// The fixed sizes of the paint view, taken from the screen's shape.
struct PaintGeometry {
  static constexpr float AreaSize = 1800.0f;
  static constexpr platform::Vec2 DesignSize{1280.0f, 2272.0f};

  // The cell grid: about AreaSize cells in the screen's shape,
  // (ceil(√(1800 a)), ceil(√(1800 / a))) with a = width / height in single precision.
  // 1080 × 1920 gives (32, 57).
  static picture::Int2 GridSize(int screenWidth, int screenHeight);
  // The size of one label region: ceil(G × 2 / 3) per axis; (22, 38) for (32, 57).
  static picture::Int2 RegionSize(picture::Int2 grid);

  PaintGeometry() = delete;
};

}  // namespace tinfold::game
