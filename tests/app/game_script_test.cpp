// The game scene's script commands, run through the script runner against the scene.
#include <gtest/gtest.h>

#include "app/game_script_fixture.hpp"

namespace tinfold::app {
namespace {

using game::view::GameScriptAccess;

class GameScriptTest : public testing::GameScriptFixture {
 protected:
  // A second catalogue picture, far larger than the screen at the paint zoom.
  void AddBigPicture() {
    // The container is written as a whole, so the 30 by 20 picture goes in again ahead of the new
    // one.
    harness.Put("gamedata.bytes",
                content::testing::ContainerBytes({content::testing::MakePicture(30, 20, 12),
                                                  content::testing::MakePicture(120, 90, 12)}));
    // The catalogue entry repeats the size and colour count of the container's second picture,
    // 120, 90 and 12; change them together. Without the entry, open-picture would not know the
    // name.
    gameService.Data.Pictures.Set("big", content::Picture{120, 90, 12, 3, false, 60, 45});
  }
};

// The checks follow the script without any extra wait, so they hold only if open-picture itself
// returns after the opening zoom has ended.
TEST_F(GameScriptTest, OpensAPictureAsItsButtonDoesAndWaitsForTheFirstZoom) {
  ASSERT_EQ(Run("open-picture first\nexpect-scene Game\nexpect-painted 0\n"), ScriptExit::Done)
      << err.str();
  EXPECT_EQ(player.PictureOpenedCount, 1);
  // Fatal when empty, since the next lines read the front element.
  ASSERT_FALSE(analytics.Events().empty());
  EXPECT_EQ(analytics.Events().front().Name, "select_images");
  EXPECT_EQ(analytics.Events().front().Parameter, "normal_image");
  // The picture is the player's: zoomed to its first open cell and at rest.
  EXPECT_TRUE(GameScriptAccess::TakesTouches(stage));
  EXPECT_TRUE(Scene()->Picture()->State().IsPaintMode());
}

TEST_F(GameScriptTest, AFinishedPictureOpensItsCompletedScreenAsItsButtonDoes) {
  // The fixture has no completed screen, so an empty scene stands in; without it open-picture
  // fails, as the case FinishedWithoutCompleted below expects.
  stage.Scenes().Register("Completed", [](ui::Scene&) {});
  const auto now = content::DateTime::FromLocalTime(harness.clock.Now());
  // A save with both times set makes the picture a finished one; 36 is the cell count of the 6 by
  // 6 picture entered next.
  gameService.Save.Pictures.Set("done", content::PictureSave{36, 5, now, now});
  // The picture is entered among the imports and not in the catalogue: open-picture finds names
  // there too.
  gameService.Import.Pictures.Set("done", content::Picture{6, 6, 2, -1, false, 0, 0});
  ASSERT_EQ(Run("open-picture done\nexpect-scene Completed\n"), ScriptExit::Done) << err.str();
  EXPECT_EQ(player.PictureOpenedCount, 0) << "only a game counts as an opening";
  EXPECT_TRUE(analytics.Events().empty());
}

struct FailingScript {
  // Becomes the end of the test's name, so it must be unique among the cases and made of letters,
  // digits or underscores.
  const char* Name;
  const char* Script;
  const char* Message;  // part of the error
};

// The fixture is already a test class, so only the parameter interface is added to it.
class GameScriptFailureTest : public GameScriptTest,
                              public ::testing::WithParamInterface<FailingScript> {};

TEST_P(GameScriptFailureTest, ExitsOneSayingWhy) {
  // A finished picture: its button opens the completed screen, which is not here.
  const auto now = content::DateTime::FromLocalTime(harness.clock.Now());
  // Set up for every case, though only FinishedWithoutCompleted opens it.
  gameService.Save.Pictures.Set("done", content::PictureSave{36, 5, now, now});
  gameService.Import.Pictures.Set("done", content::Picture{6, 6, 2, -1, false, 0, 0});
  // Failed, not BadLine: each of these scripts is well formed and goes wrong only while it runs.
  EXPECT_EQ(Run(GetParam().Script), ScriptExit::Failed);
  EXPECT_NE(err.str().find(GetParam().Message), std::string::npos) << err.str();
}

// Each case gets a fresh fixture that starts on the lobby. The line numbers in the messages count
// from 1. The picture "first" is 30 by 20, so its columns end at 29 and (30, 0) is the nearest
// cell outside the top row.
INSTANTIATE_TEST_SUITE_P(
    Scripts, GameScriptFailureTest,
    ::testing::Values(
        FailingScript{"Unknown", "open-picture nothing\n", "there is no picture named 'nothing'"},
        FailingScript{"FinishedWithoutCompleted", "open-picture done\n",
                      "there is no scene \"Completed\""},
        FailingScript{"NotFromTheLobby", "open-picture first\nopen-picture ipx_1\n",
                      "line 2: pictures open from the lobby, but 'Game' is active"},
        FailingScript{"NoPicture", "tap-cell 1 1\n", "no picture takes touches now"},
        FailingScript{"OutsideThePicture", "open-picture first\ntap-cell 30 0\n",
                      "there is no cell (30, 0)"},
        FailingScript{"NoToolOnTheLobby", "tool bomb on\n", "the bomb toggle is not shown"},
        FailingScript{"PaintedCount", "open-picture first\nexpect-painted 3\n",
                      "line 2: expected 3 painted cells, but 0 are painted"},
        FailingScript{"PaintedWithoutPicture", "expect-painted 0\n", "no picture is open"}),
    [](const auto& test) { return std::string(test.param.Name); });

// Covers an unknown tool, an unknown state, a negative and a fractional cell, a count that is no
// number, and a missing argument.
TEST_F(GameScriptTest, BadArgumentsStopTheScriptBeforeItRuns) {
  for (const char* script : {"tool brush on\n", "tool bomb maybe\n", "tap-cell -1 2\n",
                             "tap-cell 1.5 2\n", "expect-painted x\n", "open-picture\n"}) {
    EXPECT_EQ(Run(script), ScriptExit::BadLine) << script;
  }
  EXPECT_EQ(ActiveScene(), "Lobby");
}

// The count after every tap shows that exactly one more cell was painted; the marks read at the
// end show that they were the right ones. Cell (29, 19) is mark 19 * 30 + 29 = 599, the last of
// 600.
TEST_F(GameScriptTest, TapCellScrollsToEveryCornerAndPaintsIt) {
  // The bucket paints one cell of these diagonal stripes a tap.
  ASSERT_EQ(Run("open-picture first\n"
                "tap-cell 0 0\nexpect-painted 1\n"
                "tap-cell 29 19\nexpect-painted 2\n"
                "tap-cell 29 0\nexpect-painted 3\n"
                "tap-cell 0 19\nexpect-painted 4\n"),
            ScriptExit::Done)
      << err.str();
  for (auto [x, y] : {std::pair{0, 0}, {29, 19}, {29, 0}, {0, 19}}) {
    EXPECT_EQ(Mark(x, y), 255) << x << ", " << y;
  }
}

// The taps go from one corner to the opposite one, then back up to the middle of the top edge, so
// the picture has to be dragged across its full width and height.
TEST_F(GameScriptTest, TapCellOnALargePictureDragsAsFarAsItTakes) {
  // Must come before the script, which opens the picture by the name added here.
  AddBigPicture();
  ASSERT_EQ(Run("open-picture big\ntap-cell 0 0\ntap-cell 119 89\ntap-cell 60 0\n"
                "expect-painted 3\n"),
            ScriptExit::Done)
      << err.str();
  EXPECT_EQ(Mark(0, 0), 255);
  EXPECT_EQ(Mark(119, 89), 255);
  EXPECT_EQ(Mark(60, 0), 255);
}

TEST_F(GameScriptTest, TapCellInTheOverviewZoomsInFirst) {
  ASSERT_EQ(Run("open-picture first\n"), ScriptExit::Done) << err.str();
  auto& state = Scene()->Picture()->State();
  // Sets the smallest scale directly, which leaves the paint mode without any touch. The reference
  // stays good for the checks below because the next script remains in the same scene.
  state.Scale(state.Limits().ScaleMin);
  ASSERT_FALSE(state.IsPaintMode());
  ASSERT_EQ(Run("tap-cell 4 17\nexpect-painted 1\n"), ScriptExit::Done) << err.str();
  EXPECT_TRUE(state.IsPaintMode());
  EXPECT_EQ(Mark(4, 17), 255);
}

// Both taps are in one script with no wait between them, so tap-cell itself has to keep them
// apart.
TEST_F(GameScriptTest, ASecondTapOnTheSameCellIsNoDoubleTap) {
  // The second lands on the painted cell and paints its nearest open neighbour; as
  // the second of a double tap it would paint nothing.
  ASSERT_EQ(Run("open-picture first\ntap-cell 5 5\ntap-cell 5 5\nexpect-painted 2\n"),
            ScriptExit::Done)
      << err.str();
}

// The bomb paints 7 by 7 cells: round (15, 10) that is columns 12 to 18 and rows 7 to 13, all
// inside the picture, hence 49.
TEST_F(GameScriptTest, ToolsSwitchAsATapOnTheirToggles) {
  ASSERT_EQ(Run("open-picture first\ntool bucket off\ntool bomb on\ntap-cell 15 10\n"
                "expect-painted 49\n"),
            ScriptExit::Done)
      << err.str();
  EXPECT_FALSE(Scene()->Hud()->BucketToggle().IsOn());
  EXPECT_TRUE(Scene()->Hud()->BombToggle().IsOn());
  ASSERT_FALSE(analytics.Events().empty());
  EXPECT_EQ(analytics.Events().back().Parameter, "magic_wand");
  // Taken before the next script, whose three commands must add no event. Its tap comes with both
  // tools off, so the count of painted cells stays at 49.
  const auto events = analytics.Events().size();
  // Asking for the state a toggle is in changes nothing and logs nothing.
  ASSERT_EQ(Run("tool bomb on\ntool bomb off\ntap-cell 3 3\nexpect-painted 49\n"), ScriptExit::Done)
      << err.str();
  EXPECT_EQ(analytics.Events().size(), events);
  EXPECT_FALSE(Controller().Painter().Bomb);
}

// The gift button is pressed but no cell is tapped, which leaves the gift waiting and the toggles
// hidden.
TEST_F(GameScriptTest, ToolsAreOutOfReachWhileAPixelGiftWaitsForItsCell) {
  player.Gifts = {1, 0, 0, 0};
  ASSERT_EQ(Run("open-picture first\npress Gift1Button\n"), ScriptExit::Done) << err.str();
  // A script of its own, so the failure can come only from the tool command and not from the steps
  // before it.
  EXPECT_EQ(Run("tool bomb on\n"), ScriptExit::Failed);
  EXPECT_NE(err.str().find("the bomb toggle is not shown on 'Game'"), std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace tinfold::app
