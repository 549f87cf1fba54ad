#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imageutil/color_map.hpp"
#include "imageutil/rgb_image.hpp"

namespace tinfold::imageutil {

// Image operations used wherever the game makes or transforms images, on RGB images held
// in memory (rows from the bottom row up; pixel (x, y) counts columns from the left and rows
// from the bottom). Operations that have nothing to do hand back their input: pass an
// rvalue to get it without a copy.
struct TextureExt {
  // RGB copy of decoded pixels with `channels` bytes per pixel: 3 (RGB), 4 (RGBA, alpha
  // dropped), 1 (grey) or 2 (grey + alpha). Any other channel count, or too few bytes,
  // gives an empty image.
  static RgbImage Convert(std::span<const std::uint8_t> pixels, int width, int height,
                          int channels);

  // Turned clockwise by 90, 180 or 270 degrees; any other value returns the input.
  static RgbImage Rotate(const RgbImage& image, int rotate);
  static RgbImage Rotate(RgbImage&& image, int rotate);

  // Bilinear resampling to width × height with the ratios (source size − 1) ÷ new size;
  // the input itself when it already has that size.
  static RgbImage Scale(const RgbImage& image, int width, int height);
  static RgbImage Scale(RgbImage&& image, int width, int height);

  // A width × height cut from the image scaled to cover, centred on the pixel
  // (pivotX, pivotY) where the edges allow; the input itself when it already has that size.
  static RgbImage Thumbnail(const RgbImage& image, int width, int height, int pivotX, int pivotY);
  static RgbImage Thumbnail(RgbImage&& image, int width, int height, int pivotX, int pivotY);
  // The red channel of Thumbnail, width × height bytes: the whole thumbnail of an image
  // whose every pixel is grey, for a third of the work. Reuses `out`'s memory.
  static void GreyThumbnail(const RgbImage& image, int width, int height, int pivotX, int pivotY,
                            std::vector<std::uint8_t>& out);

  // ImageUtil::PaletteIx of the image's pixels.
  static ColorMap PaletteIx(const RgbImage& image);

  TextureExt() = delete;
};

}  // namespace tinfold::imageutil
