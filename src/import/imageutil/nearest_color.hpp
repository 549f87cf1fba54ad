#pragma once

#include <vector>

#include "import/imageutil/color_map.hpp"

namespace tinfold::imageutil {

// Finds the palette entry nearest to a colour in L*a*b*: the first entry with the smallest
// (ΔL² + Δa²) + Δb², in single precision.
class NearestColor {
 public:
  explicit NearestColor(const std::vector<PackedColor>& palette);

  int Find(PackedColor color);

 private:
  // One array per component so that the distance loop runs in vector lanes.
  std::vector<float> ls, as, bs, distances;
};

}  // namespace tinfold::imageutil
