#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/color.hpp"

namespace tinfold::finished {

// The number buttons' labels: the ink every palette button of the game uses
// (picture::NumberInk, at least 4.5 : 1 on its colour).
struct NumberLabel {
  static picture::PaletteColor For(const picture::PaletteColor& background) {
    return picture::NumberInk(background);
  }
  // The label of palette index ix: ix + 1.
  static std::string Text(std::size_t ix) { return std::to_string(ix + 1); }
};

// The colours the shape screen draws with: the view record's palette, each entry
// recoloured on its own through the colour picker, and reset to the palette. Nothing
// of it is stored; a new screen starts from the palette again.
class ShapeColors {
 public:
  // The palette image: 256 × 1 texels of R, G, B.
  static constexpr std::size_t PaletteTexels = 256;
  using PaletteImage = std::array<std::uint8_t, PaletteTexels * 3>;

  explicit ShapeColors(std::vector<picture::PaletteColor> palette);

  std::size_t Count() const { return original.size(); }
  const picture::PaletteColor& Original(std::size_t ix) const { return original.at(ix); }
  const picture::PaletteColor& Current(std::size_t ix) const { return current.at(ix); }
  const std::vector<picture::PaletteColor>& Currents() const { return current; }

  // False for an index outside the palette, which changes nothing.
  bool Recolor(std::size_t ix, const picture::PaletteColor& color);
  void Reset();

  // Texel i holds current colour i below the palette count; the rest stay black, as a
  // texture is created. Colours become bytes by clamping, times 255, halves to even.
  PaletteImage Image() const;

 private:
  std::vector<picture::PaletteColor> original;
  std::vector<picture::PaletteColor> current;
};

}  // namespace tinfold::finished
