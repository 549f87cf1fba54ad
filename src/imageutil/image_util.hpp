#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imageutil/bilinear.hpp"
#include "imageutil/color_map.hpp"
#include "imageutil/rgb_image.hpp"

namespace tinfold::imageutil {

// Colour maps, resampling and colour reduction on pixel buffers (width × height × 3
// bytes R, G, B, no header). Pure functions, safe on any thread: results depend on the
// arguments alone (the quantizer only reuses its working memory per thread).
struct ImageUtil {
  // Packed colour → pixel count, in order of first appearance.
  static ColorMap PaletteCount(std::span<const std::uint8_t> rgb);
  // Packed colour → 0, 1, 2, … in order of first appearance.
  static ColorMap PaletteIx(std::span<const std::uint8_t> rgb);

  // Bilinear resampling to ⌊width × scale⌋ × ⌊height × scale⌋ (single precision products).
  // A buffer shorter than width × height × 3 gives an empty result.
  static std::vector<std::uint8_t> Scale(std::span<const std::uint8_t> rgb, int width, int height,
                                         float scale);
  static RgbImage Scale(const RgbImage& image, float scale);
  // The same over any pixel grid: the bytes of Scale of the grid's image copied out.
  static RgbImage Scale(const PixelGrid& grid, float scale);
  // ⌊size × scale⌋ as Scale computes it (0 for a negative or NaN product).
  static int ScaledSize(int size, float scale);

  // Reduces the buffer in place to at most `colorLimit` colours: an octree palette, then
  // the nearest palette colour in L*a*b* per pixel, optionally with Floyd–Steinberg
  // error diffusion. A buffer shorter than width × height × 3 is left unchanged.
  static void ColorQuantizer(std::span<std::uint8_t> rgb, int width, int height, int colorLimit,
                             bool isDithering);
  static void ColorQuantizer(RgbImage& image, int colorLimit, bool isDithering) {
    ColorQuantizer(image.Pixels, image.Width, image.Height, colorLimit, isDithering);
  }

  ImageUtil() = delete;
};

}  // namespace tinfold::imageutil
