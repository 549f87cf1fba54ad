#pragma once

#include <cstddef>
#include <cstdint>

namespace tinfold::imageutil {

// Where the pixels of an RGB image lie in memory: pixel (x, y) starts at
// Origin + x × XStep + y × YStep bytes. Plain rows have the steps 3 and 3 × width; a turned
// grid reads a stored image through the turn, so nothing has to be copied to turn it.
struct PixelGrid {
  const std::uint8_t* Origin = nullptr;
  std::ptrdiff_t XStep = 3;
  std::ptrdiff_t YStep = 0;
  int Width = 0;
  int Height = 0;
  // Bytes read and written per pixel, from the pixel's start: 3 for RGB; 1 takes the red
  // channel alone (the whole colour of a grey image).
  int Channels = 3;

  static PixelGrid Rows(const std::uint8_t* rgb, int width, int height);
  // The image of plain rows turned clockwise by 90, 180 or 270 degrees, pixel for pixel as
  // TextureExt::Rotate turns it; any other value gives the image as it is.
  static PixelGrid Turned(const std::uint8_t* rgb, int width, int height, int rotate);
};

// Computes the block of output pixels (j, i), x0 ≤ j < x0 + blockWidth, y0 ≤ i < y0 +
// blockHeight, of the bilinear resampling of `src` (srcWidth × srcHeight × 3 bytes) with
// the ratios xr and yr: x = ⌊xr × j⌋, dx = xr × j − x (y likewise), and per channel
// A·(1−dx)·(1−dy) + B·dx·(1−dy) + C·dy·(1−dx) + D·(dx·dy), left to right in single
// precision, truncated. Writes blockWidth × blockHeight × src.Channels bytes to `out`.
// Neighbours past the last column or row are never read: their weight is 0 whenever the
// ratios keep them inside, and they are clamped to the edge otherwise.
void BilinearBlock(const PixelGrid& src, float xr, float yr, int x0, int y0, int blockWidth,
                   int blockHeight, std::uint8_t* out);
inline void BilinearBlock(const std::uint8_t* src, int srcWidth, int srcHeight, float xr, float yr,
                          int x0, int y0, int blockWidth, int blockHeight, std::uint8_t* out) {
  BilinearBlock(PixelGrid::Rows(src, srcWidth, srcHeight), xr, yr, x0, y0, blockWidth, blockHeight,
                out);
}

}  // namespace tinfold::imageutil
