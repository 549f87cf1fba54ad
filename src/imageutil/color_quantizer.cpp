/*
 * Hands the stored colour counts, in insertion order, to the octree palette builder.
 */
#include "imageutil/color_quantizer.hpp"

#include "imageutil/octree_palette.hpp"

namespace tinfold::imageutil {

std::vector<PackedColor> ColorQuantizer::OctreeNode(int colorLimit) const {
  return OctreePalette(palette.Entries(), colorLimit);
}

}  // namespace tinfold::imageutil
