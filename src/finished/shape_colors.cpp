/*
 * Keeps an untouched palette beside the one being recoloured and packs the latter into texture
 * bytes.
 */
#include "finished/shape_colors.hpp"

#include <utility>

namespace tinfold::finished {

// current copies original, not the moved-from palette; this relies on original being declared
// first.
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
  // Colour 2 fills bytes 6 to 8; entries past 256 are left out.
  for (std::size_t i = 0; i < current.size() && i < PaletteTexels; ++i) {
    auto b = picture::ToByteColor(current[i]);
    texels[3 * i] = b.R;
    texels[3 * i + 1] = b.G;
    texels[3 * i + 2] = b.B;
  }
  return texels;
}

}  // namespace tinfold::finished
