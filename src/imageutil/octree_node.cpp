/*
 * Grows, merges and reads a colour octree in which each depth uses one bit of R, G and B to pick a
 * child. AddColor puts pixel sums into the nodes below depth 7, and Absorb later folds children's
 * sums into their parent. A positive pixelCount marks a leaf, so lookups and leaf listings stop at
 * a merged node although its children stay linked.
 */
#include "imageutil/octree_node.hpp"

#include "imageutil/octree_quantizer.hpp"

namespace tinfold::imageutil {

// The list keeps this address, so the node must stay where it was constructed.
OctreeNode::OctreeNode(int level, OctreeQuantizer& parent) {
  if (level <= OctreeQuantizer::LevelCount - 1) parent.AddLevelNode(level, this);
}

// For R, G, B = 200, 100, 50, level 0 tests 0x80 and gives 4; level 1 tests 0x40 and gives 4 + 2 =
// 6.
int OctreeNode::GetColorIndexAtLevel(PackedColor rgb, int level) {
  const int m = Mask[static_cast<std::size_t>(level)];
  int index = 0;
  if (RedOf(rgb) & m) index |= 4;
  if (GreenOf(rgb) & m) index |= 2;
  if (BlueOf(rgb) & m) index |= 1;
  return index;
}

void OctreeNode::AddColor(PackedColor rgb, std::int32_t count, int level, OctreeQuantizer& parent) {
  OctreeNode* node = this;
  for (int lv = level; lv < 8; ++lv) {
    OctreeNode*& slot = node->nodes[static_cast<std::size_t>(GetColorIndexAtLevel(rgb, lv))];
    // A child takes the level number of the depth it hangs from, so the root's children
    // share level list 0 with the root and the leaves (level 7) are in no list.
    if (slot == nullptr) slot = parent.CreateNode(lv);
    node = slot;
  }
  // Only the last node gets the pixels; the ones passed keep their count, so unmerged inner nodes
  // stay at 0.
  node->pixelCount += count;
  node->r += static_cast<std::int64_t>(RedOf(rgb)) * count;
  node->g += static_cast<std::int64_t>(GreenOf(rgb)) * count;
  node->b += static_cast<std::int64_t>(BlueOf(rgb)) * count;
}

OctreeNode::Sums OctreeNode::ChildSums() const {
  Sums sums;
  for (const OctreeNode* child : nodes) {
    if (child == nullptr) continue;
    sums.R += child->r;
    sums.G += child->g;
    sums.B += child->b;
    sums.PixelCount += child->pixelCount;
    ++sums.Children;
  }
  return sums;
}

std::int32_t OctreeNode::Absorb(const Sums& sums) {
  r += sums.R;
  g += sums.G;
  b += sums.B;
  pixelCount += static_cast<std::int32_t>(sums.PixelCount);
  // One leaf replaces the children: three children give 2, none gives −1.
  return sums.Children - 1;
}

std::int32_t OctreeNode::GetPaletteIndex(PackedColor rgb, int level) const {
  const OctreeNode* node = this;
  while (node->pixelCount <= 0 && level < 8) {
    const OctreeNode* next =
        node->nodes[static_cast<std::size_t>(GetColorIndexAtLevel(rgb, level))];
    // A colour that was never added may meet an empty slot; the first existing child is followed
    // instead.
    if (next == nullptr) {
      for (const OctreeNode* child : node->nodes) {
        if (child != nullptr) {
          next = child;
          break;
        }
      }
    }
    if (next == nullptr) return -1;  // an empty tree
    node = next;
    ++level;
  }
  return node->paletteIndex;
}

void OctreeNode::AppendActiveNodes(std::vector<OctreeNode*>& out) const {
  for (OctreeNode* child : nodes) {
    if (child == nullptr) continue;
    // Stopping here keeps absorbed children from being listed beside their parent. This node's own
    // count is not tested, so a merged root still yields what lies below it.
    if (child->pixelCount > 0) {
      out.push_back(child);
    } else {
      child->AppendActiveNodes(out);
    }
  }
}

std::vector<OctreeNode*> OctreeNode::ActiveNodes() const {
  std::vector<OctreeNode*> out;
  AppendActiveNodes(out);
  return out;
}

// After a merge the children count twice: 3 and 5 pixels give 8 + 8 = 16.
std::int32_t OctreeNode::ActiveNodesPixelCount() const {
  std::int32_t sum = pixelCount;
  for (const OctreeNode* child : nodes) {
    if (child != nullptr) sum += child->pixelCount;
  }
  return sum;
}

PackedColor OctreeNode::Rgb() const {
  // Also keeps the divisions below from dividing by zero; they truncate, so a sum of 23 over 2
  // pixels gives 11.
  if (pixelCount <= 0) return -1;
  return PackColor(static_cast<int>(r / pixelCount), static_cast<int>(g / pixelCount),
                   static_cast<int>(b / pixelCount));
}

}  // namespace tinfold::imageutil
