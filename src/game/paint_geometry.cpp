/*
 * Derives grid and label region sizes from the screen's shape, rounding up on both axes.
 */
#include "game/paint_geometry.hpp"

#include <cmath>

namespace tinfold::game {

picture::Int2 PaintGeometry::GridSize(int screenWidth, int screenHeight) {
  // A screen without extent gets a one-cell grid, which keeps zero out of the divisions below.
  if (screenWidth <= 0 || screenHeight <= 0) return {1, 1};
  const float a = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  return {static_cast<int>(std::ceil(std::sqrt(AreaSize * a))),
          static_cast<int>(std::ceil(std::sqrt(AreaSize / a)))};
}

picture::Int2 PaintGeometry::RegionSize(picture::Int2 grid) {
  return {static_cast<int>(std::ceil(static_cast<float>(grid.X) * 2.0f / 3.0f)),
          static_cast<int>(std::ceil(static_cast<float>(grid.Y) * 2.0f / 3.0f))};
}

}  // namespace tinfold::game
