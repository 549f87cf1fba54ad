#pragma once

#include <span>
#include <vector>

#include "imageutil/color_map.hpp"

namespace tinfold::imageutil {

// The palette OctreeQuantizer gives for these distinct colours and their counts (added in
// this order), at most `colorCount` colours. Worked out from the colours' interleaved
// channel bits instead of a tree: the reduction only ever stops inside the level whose
// nodes fit the palette, so only that level and the one below it are built. Counts of 0
// or below, or a total beyond int32, go through the tree itself.
std::vector<PackedColor> OctreePalette(std::span<const ColorEntry> colors, int colorCount);

}  // namespace tinfold::imageutil
