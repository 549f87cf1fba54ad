#pragma once

#include <vector>

#include "picture/int2.hpp"
#include "platform/graphics.hpp"

namespace tinfold::game {

// The cells a straight stroke of the pointer crosses, so a fast drag that moves many
// cells in one frame still paints every cell under its path.
struct BrushPath {
  // Every cell the segment from `from` to `to` (picture positions) passes through, in
  // the order it meets them, from the cell under `from` on; consecutive cells share
  // an edge. Cells outside the `size` picture are left out.
  static std::vector<picture::Int2> Cells(platform::Vec2 from, platform::Vec2 to,
                                          picture::Int2 size);

  BrushPath() = delete;
};

}  // namespace tinfold::game
