#include "lobby/picture_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tinfold::lobby {
namespace {

// Names are their kind: "N…" normal, "B…" big.
content::OrderedMap<content::Picture> Entries(const std::vector<std::string>& names) {
  content::OrderedMap<content::Picture> map;
  for (const auto& name : names) {
    content::Picture p;
    p.IsBig = name[0] == 'B';
    map.Set(name, p);
  }
  return map;
}

struct LayoutCase {
  const char* Label;
  bool Wide;
  std::vector<std::string> Names;
  std::vector<std::string> Order;
  std::vector<Vector2> Positions;
  float Height;
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, OrderPositionsAndHeight) {
  const LayoutCase& c = GetParam();
  const GridLayout layout = LayoutGrid(c.Names, Entries(c.Names), c.Wide);
  EXPECT_EQ(layout.NameOrder, c.Order);
  EXPECT_EQ(layout.Positions, c.Positions);
  EXPECT_EQ(layout.ContentHeight, c.Height);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, LayoutTable,
    ::testing::Values(
        LayoutCase{"EmptyNormal", false, {}, {}, {}, 40},
        LayoutCase{"EmptyWide", true, {}, {}, {}, 20},
        // N B: the big one moves up; the normal one sits alone on the left.
        LayoutCase{
            "NB", false, {"N1", "B1"}, {"B1", "N1"}, {{0, -40}, {-310, -680}}, 40 + 640 + 420},
        // N B B N: B B N N, the two normal pictures share the third row.
        LayoutCase{"NBBN",
                   false,
                   {"N1", "B1", "B2", "N2"},
                   {"B1", "B2", "N1", "N2"},
                   {{0, -40}, {0, -680}, {-310, -1320}, {310, -1320}},
                   40 + 2 * 640 + 420},
        // A pair before a big one stays; a lone one after it waits for no one.
        LayoutCase{"NNBN",
                   false,
                   {"N1", "N2", "B1", "N3"},
                   {"N1", "N2", "B1", "N3"},
                   {{-310, -40}, {310, -40}, {0, -460}, {-310, -1100}},
                   40 + 640 + 2 * 420},
        LayoutCase{"NBNB",
                   false,
                   {"N1", "B1", "N2", "B2"},
                   {"B1", "N1", "N2", "B2"},
                   {{0, -40}, {-310, -680}, {310, -680}, {0, -1100}},
                   40 + 2 * 640 + 420},
        // Wide: three columns, no big slots, the big flag ignored.
        LayoutCase{"Wide4",
                   true,
                   {"N1", "B1", "N2", "N3"},
                   {"N1", "B1", "N2", "N3"},
                   {{-420, -20}, {0, -20}, {420, -20}, {-420, -340}},
                   20 + 2 * 320}),
    [](const auto& param) { return std::string(param.param.Label); });

TEST(PictureLayout, SlotSizesAndPool) {
  EXPECT_EQ(SlotSize(true, true), (Vector2{400, 300}));
  EXPECT_EQ(SlotSize(false, true), (Vector2{1200, 600}));
  EXPECT_EQ(SlotSize(false, false), (Vector2{580, 380}));
  // ⌈H ÷ 380⌉ × 3 and ⌈(H ÷ 300) × 3 × 3 × 0.5⌉.
  EXPECT_EQ(PoolSize(1600, false), 15);
  EXPECT_EQ(PoolSize(1520, false), 12);
  EXPECT_EQ(PoolSize(1000, true), 15);
  EXPECT_EQ(PoolSize(1010, true), 16);
}

TEST(PictureLayout, VisibleRange) {
  // Six normal pictures: rows at y −40, −460, −880 (each 380 high).
  const std::vector<std::string> names{"N1", "N2", "N3", "N4", "N5", "N6"};
  const GridLayout layout = LayoutGrid(names, Entries(names), false);
  // Viewport 0 .. −500: rows 1 and 2.
  EXPECT_EQ(ComputeVisibleRange(layout, false, 0, -500), (VisibleRange{0, 3}));
  // Viewport −430 .. −900: row 1 ends at −420, above the top; rows 2 and 3 remain.
  EXPECT_EQ(ComputeVisibleRange(layout, false, -430, -900), (VisibleRange{2, 5}));
  // Past the end: nothing qualifies as first, so the whole list.
  EXPECT_EQ(ComputeVisibleRange(layout, false, -5000, -6000), (VisibleRange{0, 5}));
  // The first entry already below the bottom edge leaves the last index at n − 1.
  EXPECT_EQ(ComputeVisibleRange(layout, false, 100, -10), (VisibleRange{0, 5}));
  const GridLayout empty = LayoutGrid({}, {}, false);
  EXPECT_EQ(ComputeVisibleRange(empty, false, 0, -1000), (VisibleRange{0, -1}));
}

// The range as first written: a walk from the top, for every viewport of a mixed list.
TEST(PictureLayout, VisibleRangeMatchesTheWalk) {
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) names.push_back((i % 5 == 2 ? "B" : "N") + std::to_string(i));
  for (bool wide : {false, true}) {
    const GridLayout layout = LayoutGrid(names, Entries(names), wide);
    const int n = static_cast<int>(names.size());
    for (float top = 200; top > -layout.ContentHeight - 400; top -= 37) {
      const float bottom = top - 1500;
      VisibleRange expected{0, n - 1};
      for (int i = 0; i < n; ++i) {
        if (layout.Positions[i].Y - SlotSize(wide, layout.Big[i]).Y < top) {
          expected.First = i;
          break;
        }
      }
      for (int i = expected.First; i < n && layout.Positions[i].Y >= bottom; ++i) expected.Last = i;
      ASSERT_EQ(ComputeVisibleRange(layout, wide, top, bottom), expected) << wide << " " << top;
    }
  }
}

TEST(PictureLayout, ScrollPositionRoundsHalvesToEven) {
  EXPECT_EQ(RoundScrollPosition(1.0004f), 1.0);
  EXPECT_EQ(RoundScrollPosition(-0.01f), -0.01);
  EXPECT_EQ(RoundScrollPosition(0.25f), 0.25);
  // 0.0625 × 1000 = 62.5 exactly: the even neighbour.
  EXPECT_EQ(RoundScrollPosition(0.0625f), 0.062);
  EXPECT_EQ(RoundScrollPosition(0.1875f), 0.188);
}

}  // namespace
}  // namespace tinfold::lobby
