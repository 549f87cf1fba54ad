#pragma once

#include "imageutil/rgb_image.hpp"
#include "picture/paint_data.hpp"

namespace tinfold::picture {

// The picture as its thumbnail shows it: Width × Height RGB pixels, rows in
// cell-id order (row 0, the bottom row, first). A painted cell (mark non-zero) has
// its palette colour as bytes, an open one the Grayscale of that colour. Without
// Process every cell counts as open.
imageutil::RgbImage ProgressImage(const PaintData& paintData);

// Every cell in its palette colour: the thumbnail of a finished picture.
imageutil::RgbImage FullColorImage(const PaintData& paintData);

}  // namespace tinfold::picture
