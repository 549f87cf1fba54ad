#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imageutil/octree_node.hpp"

namespace tinfold::imageutil {

// Octree colour quantizer: colours are grouped by the leading bits of their channels and
// the least used groups are merged first until the palette fits.
class OctreeQuantizer {
 public:
  static constexpr int LevelCount = 7;

  OctreeQuantizer();
  ~OctreeQuantizer();
  OctreeQuantizer(const OctreeQuantizer&) = delete;
  OctreeQuantizer& operator=(const OctreeQuantizer&) = delete;

  void AddColor(PackedColor rgb, std::int32_t pixelCount);
  // At most `colorCount` packed colours, the most used groups first. Merges nodes, so it
  // is meant to be called once.
  std::vector<PackedColor> GetPalette(int colorCount);
  std::int32_t GetPaletteIndex(PackedColor rgb) const;
  void AddLevelNode(int level, OctreeNode* node);

  // A new node owned by this quantizer (its constructor registers it in its level list).
  OctreeNode* CreateNode(int level);

  const OctreeNode& Root() const { return *root; }
  const std::vector<OctreeNode*>& Level(int level) const { return levels[level]; }

 private:
  std::array<std::vector<OctreeNode*>, LevelCount> levels;
  // Node storage in fixed-capacity chunks, so node addresses never move.
  std::vector<std::vector<OctreeNode>> chunks;
  // The colour leaves (level 7) in creation order: before any merge they are exactly the
  // root's active nodes, which spares a walk of the whole tree.
  std::vector<OctreeNode*> leaves;
  bool merged = false;
  OctreeNode* root = nullptr;
};

}  // namespace tinfold::imageutil
