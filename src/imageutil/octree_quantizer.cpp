#include "imageutil/octree_quantizer.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace tinfold::imageutil {

namespace {

constexpr std::size_t ChunkSize = 4096;

// Sort key of one node of a level list: its weight, then its position in the list, so an
// ordinary sort gives the order of a stable sort by weight.
struct Ranked {
  std::int64_t Key;
  std::uint32_t Position;
  bool operator<(const Ranked& o) const {
    return Key != o.Key ? Key < o.Key : Position < o.Position;
  }
};

// Memory of finished quantizers, kept for the next quantizer on the same thread. Fresh
// memory costs a page fault per 4 KB, and for a photo's tree (about 150 000 nodes) those
// faults took longer than building the tree. The cap bounds what a thread keeps.
constexpr std::size_t MaxSpareChunks = 48;  // 48 × 4096 nodes ≈ 19 MB
struct Workspace {
  std::vector<std::vector<OctreeNode>> chunks;  // empty, each with room for ChunkSize
  std::array<std::vector<OctreeNode*>, OctreeQuantizer::LevelCount> levels;
  std::vector<OctreeNode*> leaves;
  std::vector<Ranked> order;
  std::vector<Ranked> sortBuffer;
  std::vector<OctreeNode::Sums> sums;
};
thread_local Workspace spare;

// Hands `from` back to the workspace slot `to` when it holds more room, unless it is so
// large that keeping it would hold on to memory of an unusually big image.
constexpr std::size_t MaxSpareElements = std::size_t{1} << 18;
template <class T>
void GiveBack(std::vector<T>& from, std::vector<T>& to) {
  from.clear();
  if (from.capacity() > to.capacity() && from.capacity() <= MaxSpareElements) std::swap(from, to);
}

// Sorts items that are in position order by key, equal keys keeping that order (the order
// of a stable sort). The keys are pixel counts, so a radix sort of a few 11-bit digits
// beats comparison sorting on the tens of thousands of nodes of a photo's deepest list.
void SortByKey(std::vector<Ranked>& items, std::vector<Ranked>& buffer) {
  if (items.size() < 64) {
    std::sort(items.begin(), items.end());
    return;
  }
  auto [lo, hi] = std::minmax_element(
      items.begin(), items.end(), [](const Ranked& x, const Ranked& y) { return x.Key < y.Key; });
  const std::int64_t minKey = lo->Key;
  const std::uint64_t range = static_cast<std::uint64_t>(hi->Key - minKey);
  if (range >= (std::uint64_t{1} << 33)) {
    std::sort(items.begin(), items.end());
    return;
  }
  constexpr int DigitBits = 11;
  constexpr std::size_t Buckets = std::size_t{1} << DigitBits;
  buffer.resize(items.size());
  for (int shift = 0; shift == 0 || (range >> shift) != 0; shift += DigitBits) {
    std::array<std::uint32_t, Buckets> starts{};
    auto digit = [&](const Ranked& r) {
      return (static_cast<std::uint64_t>(r.Key - minKey) >> shift) & (Buckets - 1);
    };
    for (const Ranked& r : items) ++starts[digit(r)];
    std::uint32_t sum = 0;
    for (std::uint32_t& c : starts) {
      const std::uint32_t n = c;
      c = sum;
      sum += n;
    }
    for (const Ranked& r : items) buffer[starts[digit(r)]++] = r;
    std::swap(items, buffer);
  }
}

}  // namespace

OctreeQuantizer::OctreeQuantizer() {
  for (std::size_t i = 0; i < levels.size(); ++i) std::swap(levels[i], spare.levels[i]);
  std::swap(leaves, spare.leaves);
  root = CreateNode(0);
}

OctreeQuantizer::~OctreeQuantizer() {
  for (std::size_t i = 0; i < levels.size(); ++i) GiveBack(levels[i], spare.levels[i]);
  GiveBack(leaves, spare.leaves);
  for (auto& chunk : chunks) {
    if (spare.chunks.size() >= MaxSpareChunks) break;
    chunk.clear();
    spare.chunks.push_back(std::move(chunk));
  }
}

OctreeNode* OctreeQuantizer::CreateNode(int level) {
  if (chunks.empty() || chunks.back().size() == ChunkSize) {
    if (spare.chunks.empty()) {
      chunks.emplace_back();
      chunks.back().reserve(ChunkSize);
    } else {
      chunks.push_back(std::move(spare.chunks.back()));
      spare.chunks.pop_back();
    }
  }
  // Within its reserved capacity a chunk never reallocates, so the address is stable.
  OctreeNode* node = &chunks.back().emplace_back(level, *this);
  if (level >= LevelCount) leaves.push_back(node);
  return node;
}

void OctreeQuantizer::AddLevelNode(int level, OctreeNode* node) {
  levels[static_cast<std::size_t>(level)].push_back(node);
}

void OctreeQuantizer::AddColor(PackedColor rgb, std::int32_t pixelCount) {
  root->AddColor(rgb, pixelCount, 0, *this);
}

std::vector<PackedColor> OctreeQuantizer::GetPalette(int colorCount) {
  std::int64_t leafCount = 0;
  if (!merged) {
    leafCount = std::count_if(leaves.begin(), leaves.end(),
                              [](const OctreeNode* n) { return n->PixelCount() > 0; });
  } else {
    for (const OctreeNode* n : root->ActiveNodes()) leafCount += n->PixelCount() > 0 ? 1 : 0;
  }
  merged = true;

  // Merge the least used groups of the deepest level first. The test follows the merge,
  // so the first node of the deepest non-empty list is merged even when the leaves
  // already fit.
  std::vector<Ranked> order = std::move(spare.order);
  std::vector<Ranked> sortBuffer = std::move(spare.sortBuffer);
  std::vector<OctreeNode::Sums> sums = std::move(spare.sums);
  for (int i = LevelCount - 1; i >= 0; --i) {
    auto& level = levels[static_cast<std::size_t>(i)];
    if (level.empty()) continue;
    // Every key is taken before the first merge of this list. A merge changes only its own
    // node, and apart from the root no node of a list has a child in the same list, so the
    // children's totals taken now are the ones RemoveLeaves would add later. The root
    // (list 0, with its children) is merged with its children as they are at that moment.
    order.resize(level.size());
    sums.resize(level.size());
    for (std::size_t p = 0; p < level.size(); ++p) {
      sums[p] = level[p]->ChildSums();
      // ActiveNodesPixelCount: own pixels plus the children's.
      order[p] = {level[p]->PixelCount() + sums[p].PixelCount, static_cast<std::uint32_t>(p)};
    }
    SortByKey(order, sortBuffer);
    for (const Ranked& r : order) {
      OctreeNode* node = level[r.Position];
      leafCount -= node == root ? node->RemoveLeaves() : node->Absorb(sums[r.Position]);
      if (leafCount <= colorCount) break;
    }
    if (leafCount <= colorCount) break;
    level.clear();
  }

  std::vector<OctreeNode*> active = root->ActiveNodes();
  std::erase_if(active, [](const OctreeNode* n) { return n->PixelCount() <= 0; });
  order.resize(active.size());
  for (std::size_t p = 0; p < active.size(); ++p) {
    // Descending weight, ties in depth-first order.
    order[p] = {-static_cast<std::int64_t>(active[p]->ActiveNodesPixelCount()),
                static_cast<std::uint32_t>(p)};
  }
  SortByKey(order, sortBuffer);

  std::vector<PackedColor> palette;
  const std::size_t limit = static_cast<std::size_t>(std::max(colorCount, 0));
  for (std::size_t j = 0; j < order.size() && j < limit; ++j) {
    OctreeNode* node = active[order[j].Position];
    palette.push_back(node->Rgb());
    node->SetPaletteIndex(static_cast<std::int32_t>(j));
  }
  GiveBack(order, spare.order);
  GiveBack(sortBuffer, spare.sortBuffer);
  GiveBack(sums, spare.sums);
  return palette;
}

std::int32_t OctreeQuantizer::GetPaletteIndex(PackedColor rgb) const {
  return root->GetPaletteIndex(rgb, 0);
}

}  // namespace tinfold::imageutil
