#pragma once

#include "catalog/manifest.hpp"
#include "import/imageutil/rgb_image.hpp"
#include "picture/paint_data.hpp"
#include "platform/result.hpp"

namespace tinfold::tool::catalog {

// Images here are the game's pixel buffers: rows from the bottom row up.

// width × height cells, each the most frequent colour of the source block it covers.
// A tie goes to the colour more frequent in the block widened by half a block each way,
// so outlines stay where the surrounding area puts them.
imageutil::RgbImage ModeReduce(const imageutil::RgbImage& source, int width, int height);

// Every cell whose colour none of its four neighbours shares takes the colour most of its
// eight neighbours have: such cells are single-cell regions, tedious to find and paint.
void Despeckle(imageutil::RgbImage& image);

// The picture of a manifest entry from its decoded source image: reduced to the entry's
// size, quantized to as many colours as fit its colour count, despeckled, then split into palette
// (in order of first appearance) and indices.
Result<picture::PaintData> MakePicture(const imageutil::RgbImage& source,
                                       const ManifestPicture& entry);

}  // namespace tinfold::tool::catalog
