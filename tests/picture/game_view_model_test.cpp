/*
 * Checks the summary that the game's view model draws from the paint data: the number of painted
 * cells, the gain since the previous count and the colours still open. Small hand-made pictures
 * fix the rules, and random ones compare the result with a plain loop over the cells.
 * UpdatePaintState returns true once all cells are painted, and then leaves the gain and the open
 * colours alone.
 */
#include <gtest/gtest.h>

#include <random>

#include "picture/game_view_model.hpp"
#include "picture/paint_tools.hpp"
#include "picture_fixture.hpp"

namespace tinfold::picture {
namespace {

using testing::Picture;
using testing::SetMarks;

TEST(GameViewModel, SummaryCountsAndListsOpenColours) {
  PaintData data = Picture({"01234", "01234"}, 5);
  SetMarks(data, {"x.xxx", "x.x.x"});
  GameViewModel model;
  // The earlier count is the base for the gain: 4 + 3 marks make 7, and 7 − 3 = 4.
  model.PaintedCount = 3;
  EXPECT_FALSE(model.UpdatePaintState(data));
  EXPECT_EQ(model.PaintedCount, 7);
  EXPECT_EQ(model.Painted, 4);
  EXPECT_EQ(model.ColorIxs, (std::set<std::int32_t>{1, 3}));
  EXPECT_EQ(model.DoneColorIxs(5), (std::vector<int>{0, 2, 4}));
  EXPECT_TRUE(model.IsColorDone(4));
  EXPECT_EQ(GameViewModel::RemainingCells(data, 1), 2);
  EXPECT_EQ(GameViewModel::RemainingCells(data, 3), 1);
  EXPECT_EQ(GameViewModel::RemainingCells(data, 0), 0);
}

TEST(GameViewModel, FinishedPictureLeavesPaintedAndColoursAsTheyWere) {
  PaintData data = Picture({"01", "10"}, 2);
  SetMarks(data, {"x.", "xx"});
  GameViewModel model;
  EXPECT_FALSE(model.UpdatePaintState(data));
  EXPECT_EQ(model.Painted, 3);
  EXPECT_EQ(model.ColorIxs, (std::set<std::int32_t>{1}));

  // Fills the last open cell, second in the first row, of colour 1.
  PaintTools(data).Paint(Int2{1, 0});
  EXPECT_TRUE(model.UpdatePaintState(data));
  EXPECT_EQ(model.PaintedCount, 4);
  // Still the values of the update before, so a caller has to go by the returned flag and not
  // expect an empty colour set.
  EXPECT_EQ(model.Painted, 3);
  EXPECT_EQ(model.ColorIxs, (std::set<std::int32_t>{1}));
}

TEST(GameViewModel, ColourIsOpenUntilItsLastCellIsMarked) {
  // Marks other than 0 and 255 count as painted for the count but open for the
  // colour list, exactly as the two tests read them.
  PaintData data = Picture({"00", "11"}, 2);
  SetMarks(data, {"xx", "x."});
  (*data.Process)[0] = 1;
  GameViewModel model;
  model.UpdatePaintState(data);
  // The mark 1 is not 0, so cell 0 counts as painted; it is not 255 either, so colour 0 stays
  // open.
  EXPECT_EQ(model.PaintedCount, 3);
  EXPECT_EQ(model.ColorIxs, (std::set<std::int32_t>{0, 1}));
  EXPECT_EQ(model.Gifts, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(model.CurrentGift, -1);
}

TEST(GameViewModel, SummaryMatchesAPlainCountOnRandomPictures) {
  // Runs of colours and of marks of random lengths, so words of eight cells hold
  // one, two or many colours and painted, open and odd marks side by side.
  std::mt19937 random(11);
  // The fixed seed gives the same pictures on every run, so a reported round can be repeated.
  for (int round = 0; round < 300; ++round) {
    PaintData data;
    // Sizes run from 1 to 630 cells and are often no multiple of eight, which covers the cells
    // left over after the last full word.
    data.Width = 1 + static_cast<int>(random() % 70);
    data.Height = 1 + static_cast<int>(random() % 9);
    data.Palette.resize(1 + random() % 12);
    const auto cells = static_cast<std::size_t>(data.Width * data.Height);
    data.Process.emplace();
    while (data.Indexs.size() < cells) {
      const auto colour = static_cast<std::uint8_t>(random() % data.Palette.size());
      for (auto n = 1 + random() % 20; n > 0 && data.Indexs.size() < cells; --n) {
        data.Indexs.push_back(colour);
      }
    }
    // From 0 to 100 percent: at 100 every mark is 255, so finished pictures occur as well.
    const int paintedShare = static_cast<int>(random() % 101);
    while (data.Process->size() < cells) {
      const std::uint8_t mark =
          static_cast<int>(random() % 100) < paintedShare ? 255 : (random() % 10 == 0 ? 7 : 0);
      for (auto n = 1 + random() % 30; n > 0 && data.Process->size() < cells; --n) {
        data.Process->push_back(mark);
      }
    }
    std::int32_t painted = 0;
    std::set<std::int32_t> openColours;
    for (std::size_t i = 0; i < cells; ++i) {
      painted += (*data.Process)[i] != 0;
      if ((*data.Process)[i] != 255) openColours.insert(data.Indexs[i]);
    }
    GameViewModel model;
    // Stale values on purpose: the gain must be taken from 5, even if it turns negative, and
    // colour 99 must vanish from the set unless the picture is finished.
    model.PaintedCount = 5;
    model.ColorIxs = {99};
    const bool finished = model.UpdatePaintState(data);
    ASSERT_EQ(model.PaintedCount, painted) << "round " << round;
    ASSERT_EQ(finished, static_cast<std::size_t>(painted) == cells) << "round " << round;
    if (!finished) {
      ASSERT_EQ(model.Painted, painted - 5) << "round " << round;
      ASSERT_EQ(model.ColorIxs, openColours) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace tinfold::picture
