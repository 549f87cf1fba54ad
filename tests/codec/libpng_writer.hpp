#pragma once

#include <cstdint>
#include <vector>

namespace tinfold::codec::testing {

// A PNG layout for the reference writer. Pixels are given as 8-bit RGBA, top row first;
// grey layouts take the red channel, 16-bit layouts store each byte v as v × 257, and
// the palette layout builds its palette (with a tRNS chunk when Alpha) from the pixels.
enum class Layout { Rgb, Rgba, Grey, GreyAlpha, Palette, PaletteAlpha };

struct LibpngOptions {
  Layout Kind = Layout::Rgb;
  int BitDepth = 8;
  bool Interlaced = false;
  int Filters = 0;    // a png_set_filter mask (PNG_FILTER_PAETH, ...); 0 leaves libpng's choice
  int IdatBytes = 0;  // the largest image data chunk; 0 leaves libpng's size
};

// Written with libpng's own writer at its default settings.
std::vector<std::uint8_t> WriteWithLibpng(const std::vector<std::uint8_t>& rgbaTopDown, int width,
                                          int height, const LibpngOptions& options);

// libpng's writer at its default settings for 8-bit RGB, top row first.
std::vector<std::uint8_t> WriteRgbWithLibpng(const std::uint8_t* rgbTopDown, int width, int height);

}  // namespace tinfold::codec::testing
