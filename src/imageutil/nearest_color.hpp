#pragma once

#include <vector>

#include "imageutil/color_map.hpp"

namespace tinfold::imageutil {

// Finds the palette entry nearest to a colour in L*a*b*: the first entry with the smallest
// (ΔL² + Δa²) + Δb², in single precision.
class NearestColor {
 public:
  explicit NearestColor(const std::vector<PackedColor>& palette);
  int Find(PackedColor color) const;

 private:
  // One array per component, padded to whole groups of lanes with entries at infinity, so
  // that the distances and the running minimum are computed several entries at a time.
  std::vector<float> ls, as, bs;
};

}  // namespace tinfold::imageutil
