#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "codec/image_format.hpp"
#include "imageutil/rgb_image.hpp"

namespace tinfold::catalogsources {

// Every image here runs from the top row down, as the PNG files do.

using Rgb = std::array<std::uint8_t, 3>;

// The glyphs side by side, centred on a canvas of canvasWidth × canvasHeight filled with
// the background. A glyph pixel counts when its alpha is at least half and is then taken
// opaque: blended edge pixels would otherwise become colours of their own and leave
// speckles along every outline once the picture is reduced to cells.
imageutil::RgbImage ComposeGlyphs(std::span<const codec::RgbaImage> glyphs, Rgb background,
                                  int canvasWidth, int canvasHeight);

// The rectangle (x, y, width, height) of the photo shrunk to targetWidth × targetHeight,
// each target pixel the mean of the source pixels it covers (no aliasing, unlike bilinear
// sampling at large factors).
imageutil::RgbImage CropAndShrink(const imageutil::RgbImage& photo, int x, int y, int width,
                                  int height, int targetWidth, int targetHeight);

}  // namespace tinfold::catalogsources
