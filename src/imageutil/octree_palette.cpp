#include "imageutil/octree_palette.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>

#include "imageutil/octree_quantizer.hpp"

namespace tinfold::imageutil {

namespace {

constexpr int LeafDepth = 8;

// Bit k of a byte moved to bit 3k.
constexpr std::array<std::uint32_t, 256> Spread = [] {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t v = 0; v < 256; ++v) {
    for (std::uint32_t k = 0; k < 8; ++k) t[v] |= ((v >> k) & 1u) << (3 * k);
  }
  return t;
}();

// A colour's way down the tree, the child index of each depth in three bits, depth 0 on
// top. Ordering by it is the tree's depth-first order.
std::uint32_t PathOf(PackedColor c) {
  return Spread[static_cast<std::size_t>(RedOf(c))] << 2 |
         Spread[static_cast<std::size_t>(GreenOf(c))] << 1 |
         Spread[static_cast<std::size_t>(BlueOf(c))];
}

// The node a path has reached after `depth` steps.
std::uint32_t NodeOf(std::uint32_t path, int depth) {
  return path >> (3 * (LeafDepth - depth));
}

// The number of tree nodes at `depth` (1 to 7) that hold any of the paths.
std::size_t NodesAt(std::span<const std::uint32_t> paths, int depth,
                    std::vector<std::uint64_t>& bits) {
  bits.assign(((std::size_t{1} << (3 * depth)) + 63) / 64, 0);
  std::size_t count = 0;
  for (std::uint32_t p : paths) {
    const std::uint32_t node = NodeOf(p, depth);
    std::uint64_t& word = bits[node >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (node & 63);
    count += (word & bit) == 0 ? 1 : 0;
    word |= bit;
  }
  return count;
}

// One node with the colours below it summed up, as RemoveLeaves would leave it.
struct Group {
  std::uint32_t Node = 0;
  std::uint32_t Order = 0;  // its first colour's position in the input: the creation order
  std::int64_t Count = 0;
  std::int64_t R = 0, G = 0, B = 0;
};

// The nodes at `depth` that hold colours, in depth-first order.
std::vector<Group> GroupsAt(std::span<const ColorEntry> colors,
                            std::span<const std::uint32_t> paths, int depth, std::size_t expected) {
  std::vector<Group> groups;
  groups.reserve(expected);
  // Open addressing over node numbers; a slot holds the group's index + 1.
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(16, expected * 2));
  const int shift = 32 - std::countr_zero(size);
  std::vector<std::uint32_t> slots(size, 0);
  for (std::size_t k = 0; k < colors.size(); ++k) {
    const std::uint32_t node = NodeOf(paths[k], depth);
    std::size_t s = (node * 0x9E3779B1u) >> shift;
    while (slots[s] != 0 && groups[slots[s] - 1].Node != node) s = (s + 1) & (size - 1);
    if (slots[s] == 0) {
      groups.push_back({node, static_cast<std::uint32_t>(k), 0, 0, 0, 0});
      slots[s] = static_cast<std::uint32_t>(groups.size());
    }
    Group& g = groups[slots[s] - 1];
    const std::int64_t n = colors[k].Value;
    g.Count += n;
    g.R += RedOf(colors[k].Color) * n;
    g.G += GreenOf(colors[k].Color) * n;
    g.B += BlueOf(colors[k].Color) * n;
  }
  std::sort(groups.begin(), groups.end(),
            [](const Group& x, const Group& y) { return x.Node < y.Node; });
  return groups;
}

std::vector<PackedColor> TreePalette(std::span<const ColorEntry> colors, int colorCount) {
  OctreeQuantizer quantizer;
  for (const ColorEntry& entry : colors) quantizer.AddColor(entry.Color, entry.Value);
  return quantizer.GetPalette(colorCount);
}

}  // namespace

std::vector<PackedColor> OctreePalette(std::span<const ColorEntry> colors, int colorCount) {
  if (colorCount <= 0 || colors.empty()) return {};
  std::int64_t total = 0;
  for (const ColorEntry& e : colors) {
    if (e.Value <= 0) return TreePalette(colors, colorCount);
    total += e.Value;
  }
  if (total > INT32_MAX) return TreePalette(colors, colorCount);
  const std::size_t limit = static_cast<std::size_t>(colorCount);
  const std::size_t n = colors.size();

  std::vector<std::uint32_t> paths(n);
  for (std::size_t k = 0; k < n; ++k) paths[k] = PathOf(colors[k].Color);

  // Merging a level list to its end leaves one leaf per node of that level, and the count
  // only falls while a list is merged. So the reduction goes through the deeper lists whole
  // and stops in the deepest one with no more nodes than the palette holds; list 0 holds the
  // root as well, and ends it at the latest.
  int stopDepth = 1;  // depth of the nodes of the list where the reduction stops
  std::size_t stopNodes = 8;
  std::vector<std::uint64_t> bits;
  for (int depth = LeafDepth - 1; depth >= 2; --depth) {
    // A node at this depth holds at most 8^(8 - depth) colours.
    const std::size_t atLeast = (n - 1) / (std::size_t{1} << (3 * (LeafDepth - depth))) + 1;
    if (atLeast > limit) continue;
    const std::size_t nodes = NodesAt(paths, depth, bits);
    if (nodes <= limit) {
      stopDepth = depth;
      stopNodes = nodes;
      break;
    }
  }

  // The stopping list's nodes hold the children as the deeper merges left them.
  const std::vector<Group> children =
      GroupsAt(colors, paths, stopDepth + 1, std::min(n, stopNodes * 8));
  struct Parent {
    std::uint32_t Order = 0;
    std::int64_t Count = 0;
    std::size_t First = 0, End = 0;  // its children
    bool Merged = false;
  };
  std::vector<Parent> parents;
  for (std::size_t c = 0; c < children.size(); ++c) {
    if (c == 0 || (children[c].Node >> 3) != (children[c - 1].Node >> 3)) {
      parents.push_back({children[c].Order, 0, c, c, false});
    }
    Parent& p = parents.back();
    p.Order = std::min(p.Order, children[c].Order);
    p.Count += children[c].Count;
    p.End = c + 1;
  }

  std::int64_t leafCount = static_cast<std::int64_t>(children.size());
  bool done = false;
  if (stopDepth == 1) {
    // The root sorts first in list 0 (its children hold no pixels yet); its merge adds
    // nothing but counts as removing all but one of them.
    leafCount -= static_cast<std::int64_t>(parents.size()) - 1;
    done = leafCount <= colorCount;
  }
  if (!done) {
    std::vector<std::size_t> order(parents.size());
    for (std::size_t p = 0; p < order.size(); ++p) order[p] = p;
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
      const Parent& a = parents[x];
      const Parent& b = parents[y];
      return a.Count != b.Count ? a.Count < b.Count : a.Order < b.Order;
    });
    for (std::size_t p : order) {
      parents[p].Merged = true;
      leafCount -= static_cast<std::int64_t>(parents[p].End - parents[p].First) - 1;
      if (leafCount <= colorCount) break;
    }
  }

  // The leaves in depth-first order with their weights (ActiveNodesPixelCount). A merged
  // node keeps its children, which hold its pixels too, so it weighs twice its count;
  // so does every child below the colours' own depth, merged in an earlier list.
  struct Leaf {
    std::int64_t Weight;
    Group Sum;
  };
  std::vector<Leaf> leaves;
  for (const Parent& p : parents) {
    if (p.Merged) {
      Group sum;
      for (std::size_t c = p.First; c < p.End; ++c) {
        sum.Count += children[c].Count;
        sum.R += children[c].R;
        sum.G += children[c].G;
        sum.B += children[c].B;
      }
      leaves.push_back({2 * sum.Count, sum});
      continue;
    }
    for (std::size_t c = p.First; c < p.End; ++c) {
      const std::int64_t weight =
          stopDepth + 1 == LeafDepth ? children[c].Count : 2 * children[c].Count;
      leaves.push_back({weight, children[c]});
    }
  }
  std::stable_sort(leaves.begin(), leaves.end(),
                   [](const Leaf& x, const Leaf& y) { return x.Weight > y.Weight; });

  std::vector<PackedColor> palette;
  for (std::size_t j = 0; j < leaves.size() && j < limit; ++j) {
    const Group& g = leaves[j].Sum;
    palette.push_back(PackColor(static_cast<int>(g.R / g.Count), static_cast<int>(g.G / g.Count),
                                static_cast<int>(g.B / g.Count)));
  }
  return palette;
}

}  // namespace tinfold::imageutil
