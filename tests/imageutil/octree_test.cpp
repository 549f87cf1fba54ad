#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "imageutil/color_quantizer.hpp"
#include "imageutil/image_util.hpp"
#include "imageutil/octree_quantizer.hpp"
#include "reference.hpp"

namespace tinfold::imageutil {
namespace {

std::vector<PackedColor> TreePaletteOf(const ColorMap& counts, int limit) {
  OctreeQuantizer q;
  for (const ColorEntry& e : counts) q.AddColor(e.Color, e.Value);
  return q.GetPalette(limit);
}

std::vector<PackedColor> PaletteOf(std::vector<ColorEntry> counts, int limit) {
  ColorMap map;
  for (const ColorEntry& e : counts) map[e.Color] = e.Value;
  return ColorQuantizer(std::move(map)).OctreeNode(limit);
}

TEST(OctreeTest, ChildIndexUsesTheMaskOfTheDepth) {
  EXPECT_EQ(OctreeNode::GetColorIndexAtLevel(PackColor(0x80, 0x00, 0xFF), 0), 5);
  EXPECT_EQ(OctreeNode::GetColorIndexAtLevel(PackColor(0x01, 0x01, 0x00), 7), 6);
  EXPECT_EQ(OctreeNode::GetColorIndexAtLevel(PackColor(0x7F, 0x7F, 0x7F), 0), 0);
}

TEST(OctreeTest, LevelListsHoldTheNodesByLevelNumber) {
  OctreeQuantizer q;
  q.AddColor(0x000000, 1);
  q.AddColor(0x800000, 1);  // splits from the first colour at depth 0
  // Root and both depth-1 nodes share list 0; every deeper list has one node per branch.
  EXPECT_EQ(q.Level(0).size(), 3u);
  EXPECT_EQ(q.Level(0).front(), &q.Root());
  for (int level = 1; level < OctreeQuantizer::LevelCount; ++level) {
    EXPECT_EQ(q.Level(level).size(), 2u) << level;
  }
  EXPECT_EQ(q.Root().ActiveNodes().size(), 2u);
  EXPECT_EQ(q.Root().ActiveNodesPixelCount(), 0);
}

TEST(OctreeTest, OneColourGivesExactlyThatColour) {
  EXPECT_EQ(PaletteOf({{0x336699, 400}}, 8), std::vector<PackedColor>{0x336699});
}

TEST(OctreeTest, MergedDeepestNodeMovesUpInThePaletteOrder) {
  // A, B and C lie in different depth-7 nodes. The first node of list 6 (A's, the
  // smallest) is merged although three colours fit, which counts A twice (weight 20).
  OctreeQuantizer q;
  q.AddColor(0x000000, 10);  // A
  q.AddColor(0x000002, 20);  // B
  q.AddColor(0x000004, 30);  // C
  EXPECT_EQ(q.GetPalette(8), (std::vector<PackedColor>{0x000004, 0x000000, 0x000002}));
  EXPECT_EQ(q.GetPaletteIndex(0x000004), 0);
  EXPECT_EQ(q.GetPaletteIndex(0x000000), 1);
  EXPECT_EQ(q.GetPaletteIndex(0x000002), 2);
  // A colour never added that falls in the merged group of A maps to A.
  EXPECT_EQ(q.GetPaletteIndex(0x000001), 1);
}

TEST(OctreeTest, MergingTwoColoursAveragesWithIntegerDivision) {
  // 0x000000 and 0x000001 share a depth-7 node, which is merged first (weight 4 < 10):
  // its average blue 3 / 4 is 0.
  EXPECT_EQ(PaletteOf({{0x000000, 1}, {0x000001, 3}, {0x00FF00, 10}}, 8),
            (std::vector<PackedColor>{0x00FF00, 0x000000}));
}

TEST(OctreeTest, ReductionRunsDownToTheRootWhenNeeded) {
  // Hand trace with limit 2: lists 6 to 1 merge single-child nodes without freeing a leaf;
  // in list 0 the root sorts first (its children hold no pixels yet) and its merge
  // counts as removing two leaves, which ends the reduction with the three depth-2
  // groups left; the two heaviest make the palette. Red averages (5 × 255 + 254) / 6.
  EXPECT_EQ(PaletteOf({{0xFF0000, 5}, {0xFE0000, 1}, {0x00FF00, 3}, {0x0000FF, 2}}, 2),
            (std::vector<PackedColor>{0xFE0000, 0x00FF00}));
}

TEST(OctreeTest, MatchesThePlainTreeOnPhotoLikeImages) {
  // Tens of thousands of colours reach every level of the reduction. Both the tree and the
  // palette worked out without one must give what the plain tree gives.
  for (unsigned seed : {1u, 2u}) {
    const std::vector<std::uint8_t> photo = reference::PhotoLike(200, 150, seed);
    const ColorMap counts = ImageUtil::PaletteCount(photo);
    for (int limit : {1, 2, 3, 8, 16, 24, 32, 100, 5000}) {
      const auto plain = reference::OctreePalette(counts, limit);
      EXPECT_EQ(ColorQuantizer(counts).OctreeNode(limit), plain)
          << "seed " << seed << " limit " << limit;
      EXPECT_EQ(TreePaletteOf(counts, limit), plain) << "seed " << seed << " limit " << limit;
    }
  }
  // Few colours, some sharing deep nodes: the reduction stops inside list 6.
  const ColorMap few = ImageUtil::PaletteCount(reference::PhotoLike(12, 10, 4));
  for (int limit : {8, 60, 119, 120, 200}) {
    EXPECT_EQ(ColorQuantizer(few).OctreeNode(limit), reference::OctreePalette(few, limit))
        << "limit " << limit;
  }
}

TEST(OctreeTest, MatchesThePlainTreeWhereverTheReductionStops) {
  // Clusters of colours spread over cubes of 2^spread per channel make the reduction stop in
  // every list, from the root's to the deepest; counts of 1 make many equal weights, where
  // the creation order decides.
  std::mt19937 rng(5);
  for (int spread : {0, 1, 2, 3, 4, 6}) {
    for (int clusters : {1, 3, 12, 40}) {
      for (bool equalCounts : {true, false}) {
        ColorMap counts;
        for (int c = 0; c < clusters; ++c) {
          const int base[3] = {static_cast<int>(rng() & 0xFF), static_cast<int>(rng() & 0xFF),
                               static_cast<int>(rng() & 0xFF)};
          for (int k = 0; k < 30; ++k) {
            int ch[3];
            for (int i = 0; i < 3; ++i) {
              ch[i] = (base[i] + static_cast<int>(rng() % (1u << spread))) & 0xFF;
            }
            counts[PackColor(ch[0], ch[1], ch[2])] +=
                equalCounts ? 1 : 1 + static_cast<int>(rng() % 50);
          }
        }
        for (int limit : {1, 2, 5, 8, 9, 16, 32, 64, 255, 2000}) {
          EXPECT_EQ(ColorQuantizer(counts).OctreeNode(limit),
                    reference::OctreePalette(counts, limit))
              << "spread " << spread << " clusters " << clusters << " equal " << equalCounts
              << " limit " << limit;
        }
      }
    }
  }
}

TEST(OctreeTest, PaletteNeverExceedsTheLimit) {
  const std::vector<std::uint8_t> photo = reference::PhotoLike(96, 80, 7);
  for (int limit : {1, 2, 8, 16, 24, 32, 256}) {
    auto palette = ColorQuantizer(ImageUtil::PaletteCount(photo)).OctreeNode(limit);
    EXPECT_GE(palette.size(), 1u) << limit;
    EXPECT_LE(palette.size(), static_cast<std::size_t>(limit)) << limit;
  }
  EXPECT_TRUE(PaletteOf({{0x102030, 5}}, 0).empty());
  EXPECT_TRUE(ColorQuantizer(ColorMap()).OctreeNode(8).empty());
}

}  // namespace
}  // namespace tinfold::imageutil
