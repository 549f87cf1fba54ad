/*
 * Computes the results the image tests expect, and the images they start from. Quantize chains the
 * other rules: it counts the colours, has OctreePalette reduce them, converts the palette with
 * FromRGB and then replaces the pixels in place. The tests compare bits and bytes, so single
 * precision, the order of float operations, truncation and tie order are all part of the result.
 */
#pragma once

// Straightforward forms of the image rules, written as plainly as the rules read (no
// tables, caches or precomputed columns), to check the fast code byte for byte.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "imageutil/image_util.hpp"
#include "imageutil/lab.hpp"

namespace tinfold::imageutil::reference {

// Goes from sRGB through linear light and XYZ, divided by the D65 white, to Lab. White gives x, y
// and z of about 1, so L = 116 - 16 = 100 and a = b = 0.
inline Lab FromRGB(PackedColor rgb) {
  auto lin = [](int c) {
    float v = static_cast<float>(c) / 255.0f;
    return v > 0.04045f ? std::pow((v + 0.055f) / 1.055f, 2.4f) : v / 12.92f;
  };
  float r = lin(RedOf(rgb)), g = lin(GreenOf(rgb)), b = lin(BlueOf(rgb));
  float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f;
  float y = 0.2126729f * r + 0.7151522f * g + 0.072175f * b;
  float z = (0.0193339f * r + 0.119192f * g + 0.9503041f * b) / 1.08883f;
  auto f = [](float t) {
    // The straight part keeps black exact: f(0) = 0.13793103, and 116 times that is 16, so L comes
    // out as 0.
    return t > 0.008856f ? std::pow(t, 0.33333334f) : 7.787037f * t + 0.13793103f;
  };
  return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

// Bilinear rule with explicit ratios; neighbours outside the source read as 0 (they only
// occur with weight 0).
inline std::vector<std::uint8_t> Bilinear(const std::vector<std::uint8_t>& src, int width,
                                          int height, int newWidth, int newHeight, float xr,
                                          float yr) {
  // xr and yr are source steps per output pixel. With xr = 1.5, column 1 samples at 1.5: x = 1 and
  // dx = 0.5, an even blend of columns 1 and 2.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(newWidth) * newHeight * 3);
  auto at = [&](int x, int y, int ch) -> float {
    if (x >= width || y >= height) return 0.0f;
    return static_cast<float>(src[(static_cast<std::size_t>(y) * width + x) * 3 + ch]);
  };
  for (int i = 0; i < newHeight; ++i) {
    for (int j = 0; j < newWidth; ++j) {
      int y = static_cast<int>(yr * static_cast<float>(i));
      float dy = yr * static_cast<float>(i) - static_cast<float>(y);
      int x = static_cast<int>(xr * static_cast<float>(j));
      float dx = xr * static_cast<float>(j) - static_cast<float>(x);
      for (int ch = 0; ch < 3; ++ch) {
        float v = at(x, y, ch) * (1 - dx) * (1 - dy) + at(x + 1, y, ch) * dx * (1 - dy) +
                  at(x, y + 1, ch) * dy * (1 - dx) + at(x + 1, y + 1, ch) * (dx * dy);
        // The cast drops the fraction, so 74.9 becomes 74; rounding here would break the byte
        // comparison.
        out[(static_cast<std::size_t>(i) * newWidth + j) * 3 + ch] =
            static_cast<std::uint8_t>(static_cast<int>(v));
      }
    }
  }
  return out;
}

// The octree palette exactly as the rules read: a pointer tree, RemoveLeaves per merge,
// stable sorts and full tree walks.
struct Node {
  std::int64_t R = 0, G = 0, B = 0;
  // A count above 0 marks the node as a colour group; R, G and B are sums weighted by pixels, not
  // averages.
  std::int64_t PixelCount = 0;
  std::unique_ptr<Node> Children[8];
};

// Collects the topmost nodes that hold pixels, in child index order. It doesn't look below such a
// node, so merged children drop out of the result although they stay in the tree.
inline void ActiveNodes(Node* node, std::vector<Node*>& out) {
  for (auto& child : node->Children) {
    if (!child) continue;
    if (child->PixelCount > 0) {
      out.push_back(child.get());
    } else {
      ActiveNodes(child.get(), out);
    }
  }
}

// Adds only the direct children, so a node whose pixels lie deeper counts 0. A merged node counts
// its pixels twice, once itself and once in its children.
inline std::int64_t ActiveNodesPixelCount(const Node* node) {
  std::int64_t sum = node->PixelCount;
  for (auto& child : node->Children) sum += child ? child->PixelCount : 0;
  return sum;
}

inline std::vector<PackedColor> OctreePalette(const ColorMap& counts, int colorCount) {
  std::vector<Node*> levels[7];
  Node root;
  levels[0].push_back(&root);
  for (const ColorEntry& e : counts) {
    Node* node = &root;
    for (int level = 0; level < 8; ++level) {
      int m = 0x80 >> level;
      int index = ((RedOf(e.Color) & m) ? 4 : 0) | ((GreenOf(e.Color) & m) ? 2 : 0) |
                  ((BlueOf(e.Color) & m) ? 1 : 0);
      if (!node->Children[index]) {
        node->Children[index] = std::make_unique<Node>();
        // List 0 holds the root and its children, and list n the nodes at depth n + 1. The leaves
        // at depth 8 are in no list, as they have nothing to merge.
        if (level <= 6) levels[level].push_back(node->Children[index].get());
      }
      node = node->Children[index].get();
    }
    node->PixelCount += e.Value;
    node->R += static_cast<std::int64_t>(RedOf(e.Color)) * e.Value;
    node->G += static_cast<std::int64_t>(GreenOf(e.Color)) * e.Value;
    node->B += static_cast<std::int64_t>(BlueOf(e.Color)) * e.Value;
  }
  std::vector<Node*> active;
  ActiveNodes(&root, active);
  std::int64_t leafCount =
      std::count_if(active.begin(), active.end(), [](Node* n) { return n->PixelCount > 0; });
  // Merges from the deepest list upwards, so the children of a node in lists 6 to 1 already hold
  // their full sums when its turn comes.
  for (int i = 6; i >= 0; --i) {
    if (levels[i].empty()) continue;
    std::vector<std::pair<std::int64_t, Node*>> sorted;
    // The keys are taken before any merge in this list, and the stable sort leaves equal weights
    // in creation order.
    for (Node* n : levels[i]) sorted.emplace_back(ActiveNodesPixelCount(n), n);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, n] : sorted) {
      int children = 0;
      for (auto& child : n->Children) {
        if (!child) continue;
        n->R += child->R;
        n->G += child->G;
        n->B += child->B;
        n->PixelCount += child->PixelCount;
        ++children;
      }
      // Three children becoming one group remove two leaves; a single child removes none.
      leafCount -= children - 1;
      // Tested only after a merge, so at least one node is merged even when the colours already
      // fit the limit.
      if (leafCount <= colorCount) break;
    }
    if (leafCount <= colorCount) break;
    levels[i].clear();
  }
  active.clear();
  ActiveNodes(&root, active);
  std::vector<std::pair<std::int64_t, Node*>> sorted;
  for (Node* n : active) {
    // Merged groups weigh double here, which can move them ahead of unmerged leaves. The check for
    // pixels also keeps the divisions below from dividing by 0.
    if (n->PixelCount > 0) sorted.emplace_back(ActiveNodesPixelCount(n), n);
  }
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& x, const auto& y) { return x.first > y.first; });
  std::vector<PackedColor> palette;
  for (std::size_t j = 0; j < sorted.size() && j < static_cast<std::size_t>(colorCount); ++j) {
    const Node* n = sorted[j].second;
    // Integer division rounds down: red from five pixels of 255 and one of 254 is 1529 / 6 = 254.
    palette.push_back(PackColor(static_cast<int>(n->R / n->PixelCount),
                                static_cast<int>(n->G / n->PixelCount),
                                static_cast<int>(n->B / n->PixelCount)));
  }
  return palette;
}

// The palette comes from the untouched pixels, before dithering changes any. rgb must hold at
// least width × height × 3 bytes.
inline void Quantize(std::vector<std::uint8_t>& rgb, int width, int height, int colorLimit,
                     bool isDithering) {
  std::vector<PackedColor> palette = OctreePalette(ImageUtil::PaletteCount(rgb), colorLimit);
  std::vector<Lab> labs;
  for (PackedColor c : palette) labs.push_back(FromRGB(c));
  auto add = [&](std::size_t pos, float share) {
    // Each share is truncated and stored as a byte at once, so fractions are lost between shares
    // instead of adding up.
    int v = static_cast<int>(static_cast<float>(rgb[pos]) + share);
    rgb[pos] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
  };
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      std::size_t pos = (static_cast<std::size_t>(width) * i + j) * 3;
      Lab lab = FromRGB(PackColor(rgb[pos], rgb[pos + 1], rgb[pos + 2]));
      float best = FLT_MAX;
      PackedColor chosen = 0;
      for (std::size_t k = 0; k < labs.size(); ++k) {
        float dl = lab.L - labs[k].L, da = lab.a - labs[k].a, db = lab.b - labs[k].b;
        float d = (dl * dl + da * da) + db * db;
        // The strict comparison lets the earlier palette entry win a tie.
        if (d < best) {
          best = d;
          chosen = palette[k];
        }
      }
      int next[3] = {RedOf(chosen), GreenOf(chosen), BlueOf(chosen)};
      for (int ch = 0; ch < 3; ++ch) {
        // The error must be taken before the next line overwrites the channel.
        float e = static_cast<float>(rgb[pos + ch]) - static_cast<float>(next[ch]);
        rgb[pos + ch] = static_cast<std::uint8_t>(next[ch]);
        if (!isDithering) continue;
        std::size_t row = static_cast<std::size_t>(width) * 3;
        // Floyd–Steinberg weights: an error of 16 sends 7 right, 3 below left, 5 below and 1 below
        // right. Shares that would fall outside the image are dropped, and pixels reached later
        // are matched with the shares already added.
        if (j + 1 < width) add(pos + 3 + ch, e * 7 * 0.0625f);
        if (i + 1 < height && j > 0) add(pos + row - 3 + ch, e * 3 * 0.0625f);
        if (i + 1 < height) add(pos + row + ch, e * 5 * 0.0625f);
        if (j + 1 < width && i + 1 < height) add(pos + row + 3 + ch, e * 0.0625f);
      }
    }
  }
}

// A smooth photo-like image with noise: many distinct colours in a few broad groups.
inline std::vector<std::uint8_t> PhotoLike(int width, int height, unsigned seed) {
  // The same seed repeats the same image within one build, but the standard leaves the
  // distribution's algorithm open, so don't compare this output with stored bytes.
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(-12, 12);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The lower bound of 1 avoids dividing by 0 when the image is one pixel wide or high.
      int base[3] = {x * 255 / std::max(width - 1, 1), y * 255 / std::max(height - 1, 1),
                     ((x + y) * 97) % 256};
      for (int ch = 0; ch < 3; ++ch) {
        out[(static_cast<std::size_t>(y) * width + x) * 3 + ch] =
            static_cast<std::uint8_t>(std::clamp(base[ch] + noise(rng), 0, 255));
      }
    }
  }
  return out;
}

}  // namespace tinfold::imageutil::reference
