#pragma once

#include <cstdint>
#include <vector>

namespace tinfold::imageutil {

// A pixel buffer with its size: Width × Height × 3 bytes (R, G, B), rows from the
// bottom row of the image upward, no padding.
struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;

  bool operator==(const RgbImage&) const = default;
};

}  // namespace tinfold::imageutil
