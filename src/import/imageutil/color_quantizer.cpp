/*
 * Feeds the palette's entries with their counts into a fresh octree, needed because GetPalette
 * merges its nodes, and returns the reduced palette.
 */
#include "import/imageutil/color_quantizer.hpp"

#include "import/imageutil/octree_quantizer.hpp"

namespace tinfold::imageutil {

std::vector<PackedColor> ColorQuantizer::OctreeNode(int colorLimit) const {
  OctreeQuantizer quantizer;
  for (const ColorEntry& entry : palette) quantizer.AddColor(entry.Color, entry.Value);
  return quantizer.GetPalette(colorLimit);
}

}  // namespace tinfold::imageutil
