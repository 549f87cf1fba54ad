/*
 * Drives PaintController with taps and direct calls on small digit pictures and checks what comes
 * out. Each test builds a PaintFixture, which starts the controller on its own picture, then
 * adjusts marks, tools or config before acting. Results are read from shared state: the marks in
 * data.Process, where 0 is open and nonzero is painted, and the selected colour in the model.
 * Fakes record listener calls, zooms, highlights and refreshes in order, so the sequence of
 * notifications is checked as well.
 */
#include "game/paint_controller.hpp"

#include <gtest/gtest.h>

#include "engagement/recorded_analytics.hpp"
#include "game/game_fakes.hpp"
#include "picture/picture_fixture.hpp"

namespace tinfold::game {
namespace {

using picture::Int2;
using picture::testing::Marks;
using picture::testing::Picture;
using picture::testing::SetMarks;
using platform::Vec2;
using testing::FakeChestView;
using testing::FakePaintView;
using testing::RecordingListener;
using testing::ScriptedRandom;

// A paint controller on a picture, with the chest switched off (no roll before
// the 1000th tap) unless a test tunes it.
struct PaintFixture {
  // The picture is moved into the fixture before Start, and the controller then works on that
  // member. Marks a test writes to data.Process afterwards are therefore seen by the next call.
  explicit PaintFixture(picture::PaintData picture) : data(std::move(picture)) {
    config.GiftDelay = 1000;
    controller.Start(data);
  }
  // Members are initialised in declaration order: chest needs random and chestView, and controller
  // needs nearly everything above it, so controller stays last.
  picture::PaintData data;
  picture::GameViewModel model;
  RecordingListener listener;
  FakePaintView view;
  FakeChestView chestView;
  ScriptedRandom random;
  Chest chest{random, &chestView};
  content::RemoteConfig config;
  engagement::RecordedAnalytics analytics;
  PaintController controller{model, listener, view, chest, config, analytics};
};

// Twelve columns by ten rows, all colour 0 and forming one connected region. Cell (x, y) has mark
// index y * 12 + x.
picture::PaintData Open12x10() {
  return Picture(std::vector<std::string>(10, "000000000000"));
}

struct NearCase {
  const char* name;
  Vec2 tap;
  std::vector<Int2> open;  // every other cell is painted
  Int2 expected;
};

class FindNearEmptyTest : public ::testing::TestWithParam<NearCase> {};

TEST_P(FindNearEmptyTest, PicksTheCellInTheTapsDirection) {
  const auto& c = GetParam();
  PaintFixture f(Open12x10());
  // Everything is painted first and only the listed cells are reopened, so no other cell can be a
  // candidate. Cell (10, 7) is index 7 * 12 + 10 = 94.
  std::fill(f.data.Process->begin(), f.data.Process->end(), 255);
  for (Int2 cell : c.open) (*f.data.Process)[static_cast<std::size_t>(cell.Y * 12 + cell.X)] = 0;
  EXPECT_EQ(f.controller.FindNearEmpty(c.tap), c.expected);
}

// Neighbour points lie one unit from the tapped cell's lower corner, diagonals about 0.707 along
// each axis: from (10, 7) the upper right one is (10.71, 7.71). The last two taps fall off the
// picture and must still resolve to the edge cell. Names become test name suffixes, so they must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindNearEmptyTest,
    ::testing::Values(
        NearCase{"OpenCellItself", {10.2f, 7.9f}, {{10, 7}, {11, 7}}, {10, 7}},
        NearCase{"RightNeighbour", {10.9f, 7.5f}, {{11, 7}}, {11, 7}},
        // Points (9.29, 7.71) and (10.71, 7.71): distances 1.225 and 0.293.
        NearCase{"CornerMeasuredFromOuterCorner", {10.5f, 7.5f}, {{9, 8}, {11, 8}}, {11, 8}},
        // Both candidate points (10, 8) and (10, 6) are 1.0 away: index 1 beats 7.
        NearCase{"TieGoesToLowerIndex", {10.0f, 7.0f}, {{10, 8}, {10, 6}}, {10, 8}},
        NearCase{"NoOpenNeighbourGivesThePixel", {10.5f, 7.5f}, {{0, 0}}, {10, 7}},
        NearCase{"JustOutsideTheRightEdge", {12.2f, 3.5f}, {{11, 3}}, {11, 3}},
        NearCase{"BelowTheBottomRow", {4.5f, -0.3f}, {{4, 0}}, {4, 0}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(PaintControllerTest, TapOnPaintedCellWithoutOpenNeighbourDoesNothing) {
  PaintFixture f(Open12x10());
  std::fill(f.data.Process->begin(), f.data.Process->end(), 255);
  (*f.data.Process)[0] = 0;
  // The only open cell, (0, 0), is not next to (6, 5), so the search for a near cell yields the
  // painted pixel itself and Paint must stop before notifying anyone.
  f.controller.Paint({6.5f, 5.5f});
  EXPECT_TRUE(f.listener.Calls.empty());
  EXPECT_EQ(f.view.PaintRefreshes, 0);
  EXPECT_TRUE(f.view.InputPoints.empty());
}

// marks holds the expected result, one string per row from y = 0, with x for painted and a dot for
// open.
struct ToolCase {
  const char* name;
  bool bucket;
  bool bomb;
  std::vector<std::string> marks;
};

class ToolPaintTest : public ::testing::TestWithParam<ToolCase> {};

// Colour 1 is a column through a field of 0; the tap hits (4, 3), colour 1.
TEST_P(ToolPaintTest, TogglesAreReadIndependently) {
  const auto& c = GetParam();
  PaintFixture f(Picture({"0000100000", "0000100000", "0000100000", "0000100000", "0000100000",
                          "0000100000", "0000100000", "0000100000"}));
  f.controller.Bucket = c.bucket;
  f.controller.Bomb = c.bomb;
  f.controller.Paint({4.5f, 3.5f});
  EXPECT_EQ(Marks(f.data), c.marks);
  // The tap still selects the colour and recounts, whatever the tools did.
  EXPECT_EQ(f.model.ColorIx, 1);
  EXPECT_EQ(f.listener.Calls, (std::vector<std::string>{"UpdateColorInfo", "UpdatePaintInfo"}));
  EXPECT_EQ(f.view.InputPoints, std::vector<Int2>{Int2(4, 3)});
  EXPECT_EQ(f.view.PaintRefreshes, 1);
  EXPECT_EQ(f.view.Highlights.size(), c.bomb ? 1u : 0u);
}

// The bucket fills the eight connected cells of the column. The bomb covers three cells each way
// from (4, 3), so x 1 to 7 and y 0 to 6, whatever the colour. With both on, the bucket adds only
// (4, 7), the column cell below the square in this listing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolPaintTest,
    ::testing::Values(ToolCase{"Neither", false, false, std::vector<std::string>(8, "..........")},
                      ToolCase{"Bucket", true, false, std::vector<std::string>(8, "....x.....")},
                      ToolCase{"Bomb",
                               false,
                               true,
                               {".xxxxxxx..", ".xxxxxxx..", ".xxxxxxx..", ".xxxxxxx..",
                                ".xxxxxxx..", ".xxxxxxx..", ".xxxxxxx..", ".........."}},
                      ToolCase{"Both",
                               true,
                               true,
                               {".xxxxxxx..", ".xxxxxxx..", ".xxxxxxx..", ".xxxxxxx..",
                                ".xxxxxxx..", ".xxxxxxx..", ".xxxxxxx..", "....x....."}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(PaintControllerTest, BombNearCornerPaintsTheInsidePartAndLightensTheHighlight) {
  PaintFixture f(Open12x10());
  // The whole picture is one colour, so with the bucket on the fill would paint all 120 cells and
  // hide the bomb's own count.
  f.controller.Bucket = false;
  f.controller.Bomb = true;
  f.controller.Paint({0.5f, 0.5f});
  int painted = 0;
  for (auto m : *f.data.Process) painted += m != 0;
  // Of the 7 x 7 square around (0, 0) only x 0 to 3 and y 0 to 3 lie inside: 4 * 4 = 16.
  EXPECT_EQ(painted, 16);
  ASSERT_EQ(f.view.Highlights.size(), 1u);
  const auto& palette = f.data.Palette[0];
  EXPECT_FLOAT_EQ(f.view.Highlights[0].second.R, palette.R + 0.2f);
  EXPECT_FLOAT_EQ(f.view.Highlights[0].second.A, palette.A + 1.0f);
}

TEST(PaintControllerTest, PixelGiftSpreadsAmountTimesMultiplierAndLogs) {
  PaintFixture f(Picture(std::vector<std::string>(20, "01230123012301230123")));
  f.config.GiftMultiplier = 2;
  f.model.CurrentGift = 1;
  // CurrentGift is an index into Gifts, so 1 picks 50, and 50 * 2 = 100 of the 400 cells get
  // painted. The logged name counts from one, hence gift_2.
  f.model.Gifts = {0, 50, 0, 0};
  f.controller.Paint({10.5f, 10.5f});
  int painted = 0;
  for (auto m : *f.data.Process) painted += m != 0;
  EXPECT_EQ(painted, 100);
  EXPECT_EQ(f.listener.Calls,
            (std::vector<std::string>{"OnGiftDone", "UpdateColorInfo", "UpdatePaintInfo"}));
  ASSERT_EQ(f.analytics.Events().size(), 1u);
  EXPECT_EQ(f.analytics.Events()[0].Name, "gifts");
  EXPECT_EQ(f.analytics.Events()[0].Parameter, "gift_2");
  // A gift tap rolls no chest.
  EXPECT_EQ(f.chest.GiftDelayCount(), 0);
}

TEST(PaintControllerTest, ColorFillMarksTheColourSelectsItAndRecounts) {
  PaintFixture f(Picture({"0120", "2101"}));
  f.controller.ColorFill(1);
  // The cell at (3, 1) touches no other cell of colour 1, so the fill goes by colour and not by
  // connected region.
  EXPECT_EQ(Marks(f.data), (std::vector<std::string>{".x..", ".x.x"}));
  EXPECT_EQ(f.model.ColorIx, 1);
  EXPECT_EQ(f.listener.Calls,
            (std::vector<std::string>{"OnGiftDone", "UpdateColorInfo", "UpdatePaintInfo"}));
}

TEST(PaintControllerTest, SearchZoomsToFirstOpenCellWithoutSelecting) {
  PaintFixture f(Picture({"0120", "2101"}));
  // Colour 2 sits at (2, 0) and (0, 1). Painting the first leaves (0, 1), index 1 * 4 + 0 = 4, as
  // the one to zoom to.
  SetMarks(f.data, {"..x.", "...."});
  f.model.ColorIx = 0;
  f.controller.Search(2);
  EXPECT_EQ(f.listener.Calls, std::vector<std::string>{"UpdateColorInfo 2"});
  EXPECT_EQ(f.view.Zooms, (std::vector<Vec2>{{0, 1}}));
  EXPECT_EQ(f.model.ColorIx, 0);
  // A colour with no open cell shows its info and does not zoom.
  (*f.data.Process)[4] = 255;
  // The fake view accumulates zooms, so the earlier one must go before checking that none is
  // added.
  f.view.Zooms.clear();
  f.controller.Search(2);
  EXPECT_TRUE(f.view.Zooms.empty());
}

TEST(PaintControllerTest, StartGameZoomsToOpenCellNearestTheCentre) {
  PaintFixture f(Open12x10());
  std::fill(f.data.Process->begin(), f.data.Process->end(), 255);
  (*f.data.Process)[5 * 12 + 7] = 0;  // (7, 5); the centre is (6, 5)
  f.controller.StartGame();
  EXPECT_EQ(f.view.Zooms, (std::vector<Vec2>{{7, 5}}));
}

TEST(PaintControllerTest, LabelSnapshotKeepsTheMarksOfItsTime) {
  PaintFixture f(Picture({"05", "90"}));
  (*f.data.Process)[1] = 255;
  // Index 1 is painted before the snapshot and reads -1 in it. Index 2 is painted after, so the
  // snapshot still gives 9 while the controller itself already gives -1.
  auto labels = f.controller.LabelSnapshot();
  (*f.data.Process)[2] = 255;
  EXPECT_EQ(labels->NumberInIx(0), 0);
  EXPECT_EQ(labels->NumberInIx(1), -1);
  EXPECT_EQ(labels->NumberInIx(2), 9);
  EXPECT_EQ(f.controller.NumberInIx(2), -1);
}

}  // namespace
}  // namespace tinfold::game
