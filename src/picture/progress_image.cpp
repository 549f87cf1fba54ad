/*
 * Draws a picture at one pixel per cell from its palette, cell indices and optional marks. Both
 * public functions go through Render, which first builds two colour tables and then picks from one
 * of them for each cell; they differ only in whether the marks are consulted.
 */
#include "picture/progress_image.hpp"

#include <array>

#include "picture/color.hpp"

namespace tinfold::picture {

namespace {

// Colours are converted once per palette entry, not once per cell. Indices past
// the palette (invalid input) draw black rather than read out of bounds.
struct PaletteBytes {
  std::array<ByteColor, 256> Painted{};
  std::array<ByteColor, 256> Open{};

  explicit PaletteBytes(const std::vector<PaletteColor>& palette) {
    // Entries beyond 256 are ignored, since they would be written past the end of both arrays.
    for (std::size_t i = 0; i < palette.size() && i < 256; ++i) {
      Painted[i] = ToByteColor(palette[i]);
      const std::uint8_t grey = Grayscale(Painted[i]);
      Open[i] = ByteColor{grey, grey, grey};
    }
  }
};

imageutil::RgbImage Render(const PaintData& paintData, bool allPainted) {
  const PaletteBytes colours(paintData.Palette);
  imageutil::RgbImage image;
  image.Width = paintData.Width;
  image.Height = paintData.Height;
  const auto cells = static_cast<std::size_t>(paintData.CellCount());
  image.Pixels.resize(3 * cells);
  // A Process shorter than the picture counts as no marks at all, so the loop cannot read past its
  // end.
  const bool hasMarks = paintData.Process.has_value() && paintData.Process->size() >= cells;
  for (std::size_t i = 0; i < cells; ++i) {
    const bool painted = allPainted || (hasMarks && (*paintData.Process)[i] != 0);
    const ByteColor c =
        painted ? colours.Painted[paintData.Indexs[i]] : colours.Open[paintData.Indexs[i]];
    image.Pixels[3 * i] = c.R;
    image.Pixels[3 * i + 1] = c.G;
    image.Pixels[3 * i + 2] = c.B;
  }
  return image;
}

}  // namespace

imageutil::RgbImage ProgressImage(const PaintData& paintData) {
  return Render(paintData, false);
}

imageutil::RgbImage FullColorImage(const PaintData& paintData) {
  return Render(paintData, true);
}

}  // namespace tinfold::picture
