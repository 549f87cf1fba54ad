/*
 * Tests the outward spiral over a picture's cells and the painting tools that mark them. Walk
 * collects the visiting order, which the tests compare with fixed lists and then use to predict
 * what the nearest-cell tools pick. The PaintTools tests build small digit pictures, set some
 * marks, run a tool and compare the resulting grid. PaintTools changes the PaintData it was given,
 * so results are read from that object. Bucket fill is also compared with a simple breadth-first
 * fill on random pictures.
 */
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "picture/paint_tools.hpp"
#include "picture/spiral_walk.hpp"
#include "picture_fixture.hpp"

namespace tinfold::picture {
namespace {

using testing::Marks;
using testing::Picture;
using testing::SetMarks;

std::vector<Int2> Walk(int width, int height, Int2 start) {
  std::vector<Int2> cells;
  // Returning false asks the walk to go on, so the list holds the complete order.
  SpiralWalk(width, height, start, [&](Int2 c) {
    cells.push_back(c);
    return false;
  });
  return cells;
}

TEST(SpiralWalk, VisitsInTheDocumentedOrder) {
  // The walk steps up first and then turns clockwise, with y growing downwards. These are the
  // start, the ring of 8 and 15 of the 16 cells of the next ring, which lacks only (3, 3).
  const std::vector<Int2> first24{{5, 5}, {5, 4}, {6, 4}, {6, 5}, {6, 6}, {5, 6}, {4, 6}, {4, 5},
                                  {4, 4}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {7, 4}, {7, 5}, {7, 6},
                                  {7, 7}, {6, 7}, {5, 7}, {4, 7}, {3, 7}, {3, 6}, {3, 5}, {3, 4}};
  const auto walk = Walk(11, 11, {5, 5});
  ASSERT_GE(walk.size(), first24.size());
  EXPECT_EQ(std::vector<Int2>(walk.begin(), walk.begin() + 24), first24);

  // Positions outside the picture are skipped without ending the walk. From the corner, the first
  // ring yields only (1, 0), (1, 1) and (0, 1), and the second yields (2, 0) and (2, 1).
  EXPECT_EQ(Walk(3, 2, {0, 0}),
            (std::vector<Int2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {2, 1}}));
}

TEST(SpiralWalk, VisitsEveryInsideCellExactlyOnceFromAnyStart) {
  struct Case {
    int Width, Height;
    Int2 Start;
  };
  // The last two starts lie outside the picture, and the walk must still reach all its cells.
  const Case cases[] = {{11, 11, {5, 5}}, {11, 11, {0, 0}}, {11, 11, {10, 10}}, {1, 1, {0, 0}},
                        {7, 2, {6, 0}},   {2, 9, {1, 4}},   {5, 5, {-3, 8}},    {4, 3, {9, -2}}};
  for (const auto& c : cases) {
    const auto walk = Walk(c.Width, c.Height, c.Start);
    std::set<std::pair<int, int>> seen;
    for (const auto& p : walk) {
      EXPECT_TRUE(p.X >= 0 && p.X < c.Width && p.Y >= 0 && p.Y < c.Height);
      seen.insert({p.X, p.Y});
    }
    // The right number of visits together with as many distinct cells, all inside, means that none
    // is missed or repeated.
    EXPECT_EQ(walk.size(), static_cast<std::size_t>(c.Width * c.Height))
        << c.Start.X << "," << c.Start.Y;
    EXPECT_EQ(seen.size(), walk.size());
  }
  EXPECT_TRUE(Walk(0, 5, {0, 0}).empty());
}

TEST(PaintTools, SingleCellOperations) {
  // Each cell's colour equals its id here, for example 1 * 3 + 2 = 5 at (2, 1), so Paint(1, 1)
  // uses the right colour and Paint(1, 2) a wrong one.
  PaintData data = Picture({"012", "345"});
  PaintTools tools(data);
  EXPECT_EQ(tools.PixelToId({2, 1}), 5);
  EXPECT_EQ(tools.PicIx(Int2{2, 1}), 5);

  // IsInvalid is the inside test.
  EXPECT_TRUE(tools.IsInvalid({0, 0}));
  EXPECT_TRUE(tools.IsInvalid({2, 1}));
  EXPECT_FALSE(tools.IsInvalid({3, 0}));
  EXPECT_FALSE(tools.IsInvalid({0, 2}));
  EXPECT_FALSE(tools.IsInvalid({-1, 0}));

  EXPECT_FALSE(tools.Paint(1, 2));  // wrong colour: nothing changes
  EXPECT_TRUE(tools.Paint(1, 1));
  EXPECT_TRUE(tools.Paint(1, 1));  // already painted still yields true
  EXPECT_FALSE(tools.Paint(Int2{5, 0}, 1));
  EXPECT_TRUE(tools.Paint(Int2{0, 1}, 3));
  // Without a colour argument there is no colour to match, and a cell outside is ignored.
  tools.Paint(Int2{-1, 0});
  tools.Paint(Int2{2, 1});
  EXPECT_EQ(Marks(data), (std::vector<std::string>{".x.", "x.x"}));

  EXPECT_FALSE(tools.CanPaint({1, 0}));
  EXPECT_FALSE(tools.CanPaint({3, 0}));
  // AutoPaint answers true only when it marks the cell itself, whereas Paint above also says true
  // for a cell that was already painted.
  EXPECT_TRUE(tools.AutoPaint({0, 0}));
  EXPECT_FALSE(tools.AutoPaint({0, 0}));
  EXPECT_FALSE(tools.AutoPaint({0, -1}));
  EXPECT_TRUE(tools.Painted(0));
}

TEST(PaintTools, FillStopsAtWallsOtherColoursAndDiagonals) {
  PaintData data = Picture({
      "1110011",
      "1010011",
      "1110100",
      "0001000",
      "1111111",
  });
  SetMarks(data, {
                     ".......", ".......", ".......", ".......",
                     "...x...",  // a painted cell of colour 1 splits the bottom row
                 });
  PaintTools tools(data);
  // The region is a ring of eight cells round the 0 at (1, 1), so the fill has to go round that
  // hole and come back along the bottom.
  tools.Fill({0, 0});
  EXPECT_EQ(Marks(data), (std::vector<std::string>{
                             "xxx....",
                             "x.x....",
                             "xxx....",
                             ".......",
                             "...x...",
                         }));
  tools.Fill({4, 2});  // touches (3, 3) only at a corner
  EXPECT_EQ(Marks(data)[2], "xxx.x..");
  EXPECT_EQ(Marks(data)[3], ".......");
  // Runs left from (6, 4) to (4, 4) and stops at the painted cell, so columns 0 to 2 stay open
  // although they share the colour.
  tools.Fill({6, 4});
  EXPECT_EQ(Marks(data)[4], "...xxxx");
}

TEST(PaintTools, FillWithEveryNeighbourPaintedMarksOneCell) {
  PaintData data = Picture({"111", "111", "111"});
  SetMarks(data, {".x.", "x.x", ".x."});
  PaintTools(data).Fill({1, 1});
  EXPECT_EQ(Marks(data), (std::vector<std::string>{".x.", "xxx", ".x."}));
}

TEST(PaintTools, FillFindsEveryStretchOfWindingRegions) {
  // Random pictures of two colours with some cells painted, against a plain
  // 4-connected breadth-first fill.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    const int width = 1 + static_cast<int>(random() % 24);
    const int height = 1 + static_cast<int>(random() % 24);
    PaintData data;
    data.Width = width;
    data.Height = height;
    data.Palette.resize(2);
    data.Process.emplace();
    for (int i = 0; i < width * height; ++i) {
      // About two thirds of the cells get colour 0, which makes its regions large and ragged,
      // while colour 1 gives small ones.
      data.Indexs.push_back(static_cast<std::uint8_t>(random() % 3 == 0 ? 1 : 0));
      data.Process->push_back(random() % 7 == 0 ? 255 : 0);
    }
    const Int2 start{static_cast<int>(random() % width), static_cast<int>(random() % height)};
    const std::uint8_t c = data.Indexs[start.Y * width + start.X];
    std::vector<std::uint8_t> expected = *data.Process;
    // The bounds are tested before either array is indexed, so the id computed for a position
    // outside is never used.
    auto fillable = [&](int x, int y) {
      const int id = y * width + x;
      return x >= 0 && x < width && y >= 0 && y < height && data.Indexs[id] == c &&
             expected[id] == 0;
    };
    std::deque<Int2> queue{start};
    // A start that is already painted has nothing to fill, so the expected marks stay as they
    // were.
    if (fillable(start.X, start.Y))
      expected[start.Y * width + start.X] = 255;
    else
      queue.clear();
    while (!queue.empty()) {
      const Int2 p = queue.front();
      queue.pop_front();
      for (Int2 d : {Int2{1, 0}, Int2{-1, 0}, Int2{0, 1}, Int2{0, -1}}) {
        if (fillable(p.X + d.X, p.Y + d.Y)) {
          // Marking a cell as it is queued, and not when it is taken out, keeps it from being
          // queued twice.
          expected[(p.Y + d.Y) * width + p.X + d.X] = 255;
          queue.push_back({p.X + d.X, p.Y + d.Y});
        }
      }
    }
    PaintTools(data).Fill(start);
    ASSERT_EQ(*data.Process, expected) << "round " << round;
  }
}

TEST(PaintTools, AreaMarksTheSquareCutToThePicture) {
  PaintData data = Picture({"0123456", "0123456", "0123456", "0123456", "0123456", "0123456"});
  SetMarks(data, {".x.....", ".......", ".......", ".......", ".......", "......."});
  PaintTools tools(data);
  // The square reaches 3 cells each way, from -3 to 3, and the picture cuts it to 0 to 3. Columns
  // of four different colours are marked, so colour plays no part.
  tools.Area({0, 0}, 3);
  EXPECT_EQ(Marks(data), (std::vector<std::string>{
                             "xxxx...",
                             "xxxx...",
                             "xxxx...",
                             "xxxx...",
                             ".......",
                             ".......",
                         }));
  // A negative reach must mark nothing. Taken as 1, it would also have marked column 4, which the
  // rows below show open.
  tools.Area({5, 5}, -1);
  tools.Area({6, 5}, 1);
  EXPECT_EQ(Marks(data)[4], ".....xx");
  EXPECT_EQ(Marks(data)[5], ".....xx");
}

TEST(PaintTools, SpreadPaintMarksTheNearestOpenCellsInWalkOrder) {
  struct Case {
    int Count;
    std::vector<std::string> Before, After;
  };
  // In the first case the start and its ring are painted, so the five marks go to (1, 0), (2, 0),
  // (3, 0), (4, 0) and (4, 1), the first cells of the second ring. A count of 0 still marks an
  // open start, but adds nothing if the start is painted. A count larger than the picture ends
  // with every cell marked.
  const Case cases[] = {
      // The ring round the start is painted: the walk goes on outward.
      {5,
       {".....", ".xxx.", ".xxx.", ".xxx.", "....."},
       {".xxxx", ".xxxx", ".xxx.", ".xxx.", "....."}},
      {0,
       {".....", ".....", ".....", ".....", "....."},
       {".....", ".....", "..x..", ".....", "....."}},
      {0,
       {".....", ".....", "..x..", ".....", "....."},
       {".....", ".....", "..x..", ".....", "....."}},
      {100,
       {"x....", ".....", ".....", ".....", "....."},
       {"xxxxx", "xxxxx", "xxxxx", "xxxxx", "xxxxx"}},
  };
  for (const auto& c : cases) {
    PaintData data = Picture({"01234", "01234", "01234", "01234", "01234"});
    SetMarks(data, c.Before);
    PaintTools(data).SpreadPaint({2, 2}, c.Count);
    EXPECT_EQ(Marks(data), c.After) << "count " << c.Count;
  }
}

TEST(PaintTools, FindEmptyPixelTakesTheFirstOpenCellOfTheWalk) {
  PaintData data = Picture(std::vector<std::string>(11, "00000000000"));
  PaintTools tools(data);
  const auto walk = Walk(11, 11, {5, 5});
  // Nine cells are the start and its first ring, so the tenth cell of the walk, (4, 3), is the
  // next open one.
  for (int i = 0; i < 9; ++i) tools.Paint(walk[static_cast<std::size_t>(i)]);
  EXPECT_EQ(tools.FindEmptyPixel({5, 5}), (Int2{4, 3}));
  // From (-4, 20) the picture is first touched by the ring at distance 10, whose top row is y =
  // 10. That row is walked to the right, so (0, 10) comes first.
  EXPECT_EQ(tools.FindEmptyPixel({-4, 20}), (Int2{0, 10}));
  for (const auto& p : walk) tools.Paint(p);
  EXPECT_EQ(tools.FindEmptyPixel({5, 5}), std::nullopt);
}

TEST(PaintTools, ColourOperations) {
  PaintData data = Picture({"0120", "2101", "1120"});
  SetMarks(data, {"x...", "....", "x..."});
  PaintTools tools(data);
  EXPECT_EQ(tools.FindEmptyPixelByColorIx(1), (Int2{1, 0}));
  // (0, 0) has this colour too but is already painted, so the search moves on to (3, 0).
  EXPECT_EQ(tools.FindEmptyPixelByColorIx(0), (Int2{3, 0}));
  EXPECT_EQ(tools.FindEmptyPixelByColorIx(7), std::nullopt);

  tools.ColorFill(1);
  EXPECT_EQ(Marks(data), (std::vector<std::string>{"xx..", ".x.x", "xx.."}));
  EXPECT_EQ(tools.FindEmptyPixelByColorIx(1), std::nullopt);
  // The search goes row by row: (2, 0) is found before (0, 1), which has the same colour and a
  // smaller x.
  EXPECT_EQ(tools.FindEmptyPixelByColorIx(2), (Int2{2, 0}));
}

}  // namespace
}  // namespace tinfold::picture
