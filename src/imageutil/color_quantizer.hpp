#pragma once

#include <utility>
#include <vector>

#include "imageutil/color_map.hpp"

namespace tinfold::imageutil {

// Chooses a palette for a colour-count map (packed colour → pixel count).
class ColorQuantizer {
 public:
  explicit ColorQuantizer(ColorMap colorCounts) : palette(std::move(colorCounts)) {}

  // The octree palette of at most `colorLimit` colours, most used groups first.
  std::vector<PackedColor> OctreeNode(int colorLimit) const;

 private:
  ColorMap palette;
};

}  // namespace tinfold::imageutil
