/*
 * Checks the history of a picture: which cells each action painted, and in what order. Actions
 * enter it either directly through Record or from PaintTools, which report the cells they mark
 * until EndAction closes the action. The tests then compare Actions() with lists worked out
 * separately, and send the history through Encode and Decode. The two tests with tools work out
 * their lists from the marks before and after each action, so they do not depend on the history's
 * own bookkeeping. The random generators have fixed seeds, so a failure comes back on the next
 * run.
 */
#include "picture/paint_history.hpp"
#include "picture/paint_tools.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace tinfold::picture {
namespace {

// A 440 × 440 picture painted as a player would: bucket fills of rectangular regions in
// a shuffled order, then single cells.
PaintHistory PlayedHistory(std::mt19937& random) {
  const int side = 440;
  PaintHistory history(side, side);
  std::vector<bool> painted(side * side);
  // Evaluated from left to right: 440 / 8 is 55, times 440 is 24200, divided by 8 is 3025, which
  // is 55 × 55 regions.
  std::vector<int> regions(side / 8 * side / 8);
  std::iota(regions.begin(), regions.end(), 0);
  std::shuffle(regions.begin(), regions.end(), random);
  // The last 40 shuffled regions are left out; their 40 × 64 = 2560 cells are recorded one by one
  // further down.
  for (std::size_t r = 0; r + 40 < regions.size(); ++r) {
    // Region 56 is column 1 of row 1 in the 55 × 55 grid, so its corner is at cell (8, 8).
    int rx = regions[r] % (side / 8) * 8, ry = regions[r] / (side / 8) * 8;
    std::vector<std::int32_t> cells;
    for (int y = ry; y < ry + 8; ++y) {
      for (int x = rx; x < rx + 8; ++x) {
        cells.push_back(y * side + x);
        painted[y * side + x] = true;
      }
    }
    history.Record(std::move(cells));
  }
  for (int c = 0; c < side * side; ++c) {
    if (!painted[c]) history.Record({c});
  }
  return history;
}

TEST(PaintHistory, AWholePictureRoundTripsCompactly) {
  std::mt19937 random(7);
  const PaintHistory history = PlayedHistory(random);
  const auto bytes = history.Encode();
  // For 193,600 cells this is little more than half a byte each.
  EXPECT_LT(bytes.size(), 100'000u);
  auto back = PaintHistory::Decode(bytes);
  ASSERT_TRUE(back.has_value()) << back.error().Message;
  EXPECT_EQ(back->Actions(), history.Actions());
  EXPECT_EQ(back->CellCount(), 440u * 440u);
  auto order = back->PaintOrder();
  EXPECT_EQ(order[history.Actions()[0][0]], 0u);
  // PaintOrder gives for a cell how many cells were painted before it. The first fill has 64
  // cells, so the second begins at 64.
  EXPECT_EQ(order[history.Actions()[1][0]], history.Actions()[0].size());
}

TEST(PaintHistory, BrokenFilesAreRefused) {
  PaintHistory history(4, 2);
  history.Record({3, 1, 2});
  history.Record({7});
  const auto good = history.Encode();
  // Makes sure that the cases below fail for what was changed in them and not because the starting
  // file was bad.
  ASSERT_TRUE(PaintHistory::Decode(good).has_value());

  const std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
  auto padded = good;
  padded.push_back(0);
  auto notOurs = good;
  notOurs[0] = 'X';
  PaintHistory twice(4, 2);
  twice.Record({1, 2});
  twice.Record({2});
  PaintHistory outside(4, 2);
  // A picture of 4 × 2 has cells 0 to 7, so 8 is the first one outside.
  outside.Record({8});
  // Nothing is recorded in it, so only its size can be the reason for refusing it.
  PaintHistory huge(5000, 5000);
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"truncated", truncated},
      {"padded", padded},
      {"another format", notOurs},
      {"empty", {}},
      {"cell twice", twice.Encode()},
      {"cell outside", outside.Encode()},
      {"over the picture bound", huge.Encode()},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_FALSE(PaintHistory::Decode(bytes).has_value()) << name;
  }
}

TEST(PaintHistory, APictureWithoutAMatchingHistoryReplaysColourByColour) {
  // 3 × 2 cells, colours by cell: 1 0 1 / 2 0 2; all painted.
  const std::vector<std::uint8_t> indices{1, 0, 1, 2, 0, 2};
  const std::vector<std::uint8_t> process(6, 255);
  PaintHistory recorded(3, 2);
  recorded.Record({0, 2});
  recorded.Record({1, 4});
  recorded.Record({3, 5});
  // This history starts with colour 1, while the replay by colour would start with colour 0, so
  // the two results cannot be confused.
  EXPECT_EQ(PaintHistory::ForPicture(recorded, 3, 2, indices, process).Actions(),
            recorded.Actions());

  // One action for each colour in palette order, its cells ascending: colour 0 is at cells 1 and
  // 4.
  const std::vector<std::vector<std::int32_t>> byColor{{1, 4}, {0, 2}, {3, 5}};
  PaintHistory partial(3, 2);  // painted before the history was kept
  partial.Record({0, 2});
  // Covers six cells, as many as the picture has, so only the swapped sides give it away.
  PaintHistory otherSize(2, 3);
  otherSize.Record({0, 1, 2, 3, 4, 5});
  const std::pair<const char*, Result<PaintHistory>> cases[] = {
      {"missing", Fail("no such file")},
      {"partial", partial},
      {"another size", otherSize},
  };
  for (const auto& [name, history] : cases) {
    EXPECT_EQ(PaintHistory::ForPicture(history, 3, 2, indices, process).Actions(), byColor) << name;
  }
}

}  // namespace
}  // namespace tinfold::picture

namespace tinfold::picture {
namespace {

// Every tool records exactly the cells its action newly marked: checked against the marks
// before and after each action on a picture of small regions, with actions that overlap.
TEST(PaintHistory, TheToolsRecordEachActionsNewlyPaintedCells) {
  std::mt19937 random(11);
  PaintData data;
  data.Width = 23;
  data.Height = 17;
  data.Palette.resize(4);
  for (int c = 0; c < data.Width * data.Height; ++c) {
    // Blocks of 3 × 2 cells: cell 122 is column 7, row 5, which gives 2 + 2 = 4 and so colour 0.
    data.Indexs.push_back(static_cast<std::uint8_t>((c % data.Width / 3 + c / data.Width / 2) % 4));
  }
  data.Process = std::vector<std::uint8_t>(data.Indexs.size(), 0);
  PaintHistory history(data.Width, data.Height);
  PaintTools tools(data);
  tools.RecordInto(&history);

  std::vector<std::vector<std::int32_t>> expected;
  for (int action = 0; action < 60; ++action) {
    const auto before = *data.Process;
    // Values in braces are evaluated from left to right, so x is drawn before y with every
    // compiler.
    const Int2 pixel{static_cast<int>(random() % 23), static_cast<int>(random() % 17)};
    switch (random() % 5) {
      case 0:
        tools.Fill(pixel);
        break;
      case 1:  // bucket and bomb on: the square overlaps what the fill marked
        tools.Fill(pixel);
        tools.Area(pixel, 3);
        break;
      case 2:
        tools.SpreadPaint(pixel, 25);
        break;
      case 3:
        tools.ColorFill(static_cast<int>(random() % 4));
        break;
      default:
        tools.Paint(tools.PixelToId(pixel), tools.PicIx(pixel));
        break;
    }
    // Everything since the last call becomes one action, so the fill and the square of case 1
    // count together.
    history.EndAction();
    std::vector<std::int32_t> painted;
    for (std::size_t c = 0; c < before.size(); ++c) {
      if (before[c] == 0 && (*data.Process)[c] != 0)
        painted.push_back(static_cast<std::int32_t>(c));
    }
    // An action that marked nothing new leaves no entry in the history, so none is expected.
    if (!painted.empty()) expected.push_back(painted);
  }
  EXPECT_EQ(history.Actions(), expected);
  EXPECT_TRUE(history.Matches(data.Width, data.Height, *data.Process));
  auto back = PaintHistory::Decode(history.Encode());
  ASSERT_TRUE(back.has_value()) << back.error().Message;
  EXPECT_EQ(back->Actions(), expected);
}

// Undoing takes the last action back out, also after a save has read (and sorted) the
// history between taps; the cells it returns can be painted again in a later action.
TEST(PaintHistory, AnUndoneActionLeavesTheHistoryAsItWasBeforeIt) {
  std::mt19937 random(5);
  PaintData data;
  data.Width = 19;
  data.Height = 13;
  data.Palette.resize(3);
  for (int c = 0; c < data.Width * data.Height; ++c) {
    data.Indexs.push_back(static_cast<std::uint8_t>((c % data.Width / 4 + c / data.Width / 3) % 3));
  }
  data.Process = std::vector<std::uint8_t>(data.Indexs.size(), 0);
  PaintHistory history(data.Width, data.Height);
  PaintTools tools(data);
  tools.RecordInto(&history);

  // With nothing recorded, undoing returns no cells.
  EXPECT_TRUE(history.DropLastAction().empty());
  std::vector<std::vector<std::int32_t>> expected;
  for (int action = 0; action < 80; ++action) {
    const auto before = *data.Process;
    const Int2 pixel{static_cast<int>(random() % 19), static_cast<int>(random() % 13)};
    tools.Fill(pixel);  // rows of a fill come out of order: the sort joins them
    if (random() % 2) tools.Area(pixel, 3);
    history.EndAction();
    std::vector<std::int32_t> painted;
    for (std::size_t c = 0; c < before.size(); ++c) {
      if (before[c] == 0 && (*data.Process)[c] != 0)
        painted.push_back(static_cast<std::int32_t>(c));
    }
    // The result is thrown away; what matters is that encoding between taps does not disturb later
    // undoing.
    if (random() % 3 == 0) (void)history.Encode();  // a save between the taps
    // No action was recorded for this tap, so undoing now would take out an earlier one.
    if (painted.empty()) continue;
    if (random() % 3 == 0) {
      EXPECT_EQ(history.DropLastAction(), painted);
      // DropLastAction changes only the history. The marks have to be cleared here, or Matches
      // below would find painted cells that no action covers.
      for (auto c : painted) (*data.Process)[static_cast<std::size_t>(c)] = 0;
    } else {
      expected.push_back(painted);
    }
    // Stops at the first difference, since every later comparison would carry it along.
    ASSERT_EQ(history.Actions(), expected) << "after action " << action;
    ASSERT_TRUE(history.Matches(data.Width, data.Height, *data.Process));
  }
  auto back = PaintHistory::Decode(history.Encode());
  ASSERT_TRUE(back.has_value()) << back.error().Message;
  EXPECT_EQ(back->Actions(), expected);
}

}  // namespace
}  // namespace tinfold::picture
