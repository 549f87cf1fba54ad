#pragma once

#include "catalog/manifest.hpp"
#include "imageutil/rgb_image.hpp"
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

// Palette colours closer than this (CIE76 ΔE in L*a*b*) look the same on a phone screen;
// a player could not tell which of the two numbers a cell wants.
inline constexpr float MergeDeltaE = 6.0f;

// Every colour closer than MergeDeltaE to a more frequent colour takes the nearest such
// colour. Colours are visited from the most frequent down (ties: first appearance), so the
// result is the same on every run and no two remaining colours are that close. Returns
// the number of colours left.
std::size_t MergeSimilarColors(imageutil::RgbImage& image);

// The picture of a manifest entry from its decoded source image: reduced to the entry's
// size, quantized to as many distinguishable colours as fit its colour count, similar
// colours merged, despeckled, then split into palette (in order of first appearance) and
// indices.
Result<picture::PaintData> MakePicture(const imageutil::RgbImage& source,
                                       const ManifestPicture& entry);

}  // namespace tinfold::tool::catalog
