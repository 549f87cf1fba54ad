#pragma once

#include <span>

#include "finished/shape_masks.hpp"
#include "finished/view_data.hpp"
#include "imageutil/rgb_image.hpp"
#include "picture/color.hpp"
#include "platform/result.hpp"

namespace tinfold::finished {

// The image a finished picture is shared as: k × k pixels a cell, each cell its colour
// through the chosen shape's mask over the background.
struct ShareImage {
  // The longest side of the image, in pixels, when the picture allows k ≥ 2.
  static constexpr int MaxSide = 2048;
  // Images at one pixel a cell with a side of at most this many pixels are doubled.
  static constexpr int SmallSide = 300;
  static constexpr picture::ByteColor Background{255, 255, 255};

  // The largest whole k with k × max(Width, Height) ≤ 2048, at least 1.
  static int CellPixels(int width, int height);

  // Renders with `colors` (one per palette index; a cell whose index has none is drawn
  // black, like an unset texel of the palette image). Rows from the bottom up, RGB.
  // Out = (c × m + background × (255 − m) + 127) / 255 per channel, with m the mask byte,
  // so a fully covered pixel is exactly the cell's colour.
  static Result<imageutil::RgbImage> Render(const ViewData& view,
                                            std::span<const picture::PaletteColor> colors,
                                            ShapeKind shape);
  // Render, then at k = 1 an image with a side of at most 300 pixels is scaled once to
  // twice its width and height (bilinear); larger k already gives a large image.
  static Result<imageutil::RgbImage> Make(const ViewData& view,
                                          std::span<const picture::PaletteColor> colors,
                                          ShapeKind shape);
};

}  // namespace tinfold::finished
