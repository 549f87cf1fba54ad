#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imageutil/color_map.hpp"

namespace tinfold::imageutil {

class OctreeQuantizer;

// One node of the colour tree. Nodes are owned by their OctreeQuantizer and live as
// long as it does; child slots point into its storage.
class OctreeNode {
 public:
  // The channel bit examined at each depth, most significant first.
  static constexpr std::array<std::uint8_t, 8> Mask = {0x80, 0x40, 0x20, 0x10,
                                                       0x08, 0x04, 0x02, 0x01};

  // Registers itself in `parent`'s level list `level` when level ≤ 6.
  OctreeNode(int level, OctreeQuantizer& parent);
  OctreeNode(const OctreeNode&) = delete;
  OctreeNode& operator=(const OctreeNode&) = delete;
  OctreeNode(OctreeNode&&) = default;

  // Walks (creating as needed) from this node at depth `level` down to the colour's leaf
  // after depth 7 and adds `pixelCount` pixels of `rgb` to it.
  void AddColor(PackedColor rgb, std::int32_t pixelCount, int level, OctreeQuantizer& parent);
  // Child slot 0..7 of `rgb` at depth `level`: bit 2 from R, bit 1 from G, bit 0 from B.
  static int GetColorIndexAtLevel(PackedColor rgb, int level);
  // Folds the children's sums into this node (they stay in their slots); returns the
  // number of leaves this removes: non-empty slots − 1.
  std::int32_t RemoveLeaves() { return Absorb(ChildSums()); }

  // RemoveLeaves in two steps, so that one visit of the children serves both the sort key
  // and the merge: the children's totals, then adding them to this node.
  struct Sums {
    std::int64_t R = 0, G = 0, B = 0;
    std::int64_t PixelCount = 0;
    std::int32_t Children = 0;
  };
  Sums ChildSums() const;
  std::int32_t Absorb(const Sums& sums);
  std::int32_t GetPaletteIndex(PackedColor rgb, int level) const;
  void SetPaletteIndex(std::int32_t index) { paletteIndex = index; }

  bool IsLeaf() const { return pixelCount > 0; }
  // Leaves below this node, depth first in child-index order; a leaf's children are hidden.
  std::vector<OctreeNode*> ActiveNodes() const;
  void AppendActiveNodes(std::vector<OctreeNode*>& out) const;
  // Own pixel count plus the pixel counts of the direct children.
  std::int32_t ActiveNodesPixelCount() const;
  // The average colour, or −1 for a node without pixels.
  PackedColor Rgb() const;

  std::int32_t PixelCount() const { return pixelCount; }
  std::int32_t PaletteIndex() const { return paletteIndex; }
  const OctreeNode* Child(int index) const { return nodes[index]; }

 private:
  // Channel sums are 64-bit: R × count overflows 32 bits beyond about 8 million pixels.
  std::int64_t r = 0;
  std::int64_t g = 0;
  std::int64_t b = 0;
  std::int32_t pixelCount = 0;
  std::int32_t paletteIndex = 0;
  std::array<OctreeNode*, 8> nodes{};
};

}  // namespace tinfold::imageutil
