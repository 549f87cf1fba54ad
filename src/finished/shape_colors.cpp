/*
 * Keeps the shape screen's colours in two lists of equal length, the untouched palette and the
 * current colours, and packs the current ones into texels.
 */
#include "finished/shape_colors.hpp"

#include <utility>

namespace tinfold::finished {

float NumberLabel::Luminance(const picture::PaletteColor& c) {
  float sum = 0.299f * c.R + 0.587f * c.G;
  return sum + 0.114f * c.B;
}

// original is declared first, so it has taken the palette before current copies it.
ShapeColors::ShapeColors(std::vector<picture::PaletteColor> palette)
    : original(std::move(palette)), current(original) {}

bool ShapeColors::Recolor(std::size_t ix, const picture::PaletteColor& color) {
  if (ix >= current.size()) return false;
  current[ix] = color;
  return true;
}

void ShapeColors::Reset() {
  current = original;
}

ShapeColors::PaletteImage ShapeColors::Image() const {
  PaletteImage texels{};
  // Entries beyond the 256th are left out of the image.
  for (std::size_t i = 0; i < current.size() && i < PaletteTexels; ++i) {
    auto b = picture::ToByteColor(current[i]);
    texels[3 * i] = b.R;
    texels[3 * i + 1] = b.G;
    texels[3 * i + 2] = b.B;
  }
  return texels;
}

}  // namespace tinfold::finished
