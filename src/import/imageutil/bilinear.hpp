#pragma once

#include <cstdint>

namespace tinfold::imageutil {

// Computes the block of output pixels (j, i), x0 ≤ j < x0 + blockWidth, y0 ≤ i < y0 +
// blockHeight, of the bilinear resampling of `src` (srcWidth × srcHeight × 3 bytes) with
// the ratios xr and yr: x = ⌊xr × j⌋, dx = xr × j − x (y likewise), and per channel
// A·(1−dx)·(1−dy) + B·dx·(1−dy) + C·dy·(1−dx) + D·(dx·dy), left to right in single
// precision, truncated. Writes blockWidth × blockHeight × 3 bytes to `out`.
// Neighbours past the last column or row are never read: their weight is 0 whenever the
// ratios keep them inside, and they are clamped to the edge otherwise.
void BilinearBlock(const std::uint8_t* src, int srcWidth, int srcHeight, float xr, float yr, int x0,
                   int y0, int blockWidth, int blockHeight, std::uint8_t* out);

}  // namespace tinfold::imageutil
