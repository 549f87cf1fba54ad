// Saving and finishing, played through scripts as a player would: open a picture,
// paint, leave, come back, win.
#include <gtest/gtest.h>

#include "app/game_script_fixture.hpp"
#include "codec/png_decoder.hpp"
#include "picture/progress_file.hpp"
#include "screens/parameters.hpp"

namespace tinfold::app {
namespace {

class GameFlowTest : public testing::GameScriptFixture {
 protected:
  std::vector<std::uint8_t> SavedMarks(const std::string& name, std::size_t cells) {
    auto decoded =
        picture::ProgressFile::Decode(harness.fs.Files()["process/" + name + ".bytes"], cells);
    return decoded ? *decoded : std::vector<std::uint8_t>{};
  }
  // The first open cell of a colour in row-major order, where its button zooms to.
  picture::Int2 FirstOpenCell(int colorIx) {
    const auto& data = *Controller().PaintData;
    for (int i = 0; i < data.Width * data.Height; ++i) {
      if (data.Indexs[i] == colorIx && (*data.Process)[i] == 0) {
        return {i % data.Width, i / data.Width};
      }
    }
    return {-1, -1};
  }
};

TEST_F(GameFlowTest, LeavingInTheMiddleAndComingBackResumesTheSameStateAndTime) {
  player.Gifts = {1, 0, 0, 0};
  remote.RemoteConfig.Gift1Pixels = 20;
  remote.RemoteConfig.GiftMultiplier = 1;
  remote.RemoteConfig.GiftPercent = 0;  // no chest: the counts below stay exact
  // Both tools: the bucket's one cell of these stripes lies inside the bomb's square.
  ASSERT_EQ(Run("open-picture first\ntool bomb on\ntap-cell 15 10\nexpect-painted 49\n"
                "press Gift1Button\ntap-cell 3 3\nexpect-painted 69\n"
                "press ColorButton5\nwait 1\n"),
            ScriptExit::Done)
      << err.str();
  EXPECT_EQ(player.Gifts[0], 0);
  EXPECT_EQ(Scene()->Hud()->State().colorIxText->Content, "#5");
  // The colour button zoomed to its colour's first open cell: a tap there paints it.
  const picture::Int2 cell = FirstOpenCell(4);
  ASSERT_EQ(
      Run("tap-cell " + std::to_string(cell.X) + " " + std::to_string(cell.Y) + "\nwait 40\n"),
      ScriptExit::Done)
      << err.str();
  EXPECT_EQ(Mark(cell.X, cell.Y), 255);
  EXPECT_EQ(Controller().GameViewModel.ColorIx, 4);

  const auto marks = *Controller().PaintData->Process;
  const int painted = Controller().GameViewModel.PaintedCount;
  const int time = Controller().GameViewModel.Time;
  ASSERT_GT(time, 40);
  ASSERT_EQ(Run("press BackButton\nwait 1\nexpect-scene Lobby\n"), ScriptExit::Done) << err.str();
  EXPECT_EQ(SavedMarks("first", 600), marks);
  EXPECT_TRUE(harness.Has("thumbnails/first.png"));
  const auto* save = gameService.Save.Pictures.Find("first");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->Time, time);
  EXPECT_FALSE(save->End.IsSet());
  EXPECT_EQ(remote.DatabaseTmp.paints, std::vector<std::string>{"first"})
      << "the save that made the record counts the start";

  ASSERT_EQ(Run("open-picture first\nexpect-painted " + std::to_string(painted) + "\n"),
            ScriptExit::Done)
      << err.str();
  EXPECT_EQ(*Controller().PaintData->Process, marks);
  // The clock goes on from the saved time (it has ticked once while the picture opened).
  const int resumed = Controller().GameViewModel.Time;
  EXPECT_GE(resumed, time);
  EXPECT_LE(resumed, time + 2);
  ASSERT_EQ(Run("wait 61\n"), ScriptExit::Done);
  EXPECT_EQ(Controller().GameViewModel.Time, resumed + 61);
}

TEST_F(GameFlowTest, ThePeriodicSaveIsWhatAnInterruptedGameComesBackTo) {
  ASSERT_EQ(Run("open-picture first\ntap-cell 15 10\nwait 120\n"), ScriptExit::Done) << err.str();
  ASSERT_TRUE(harness.Has("process/first.bytes"));
  EXPECT_TRUE(harness.Has("thumbnails/first.png"));
  const auto* save = gameService.Save.Pictures.Find("first");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->Start.IsSet());
  EXPECT_FALSE(save->End.IsSet());
  EXPECT_GE(save->Time, 117);
  EXPECT_LE(save->Time, 120);
  EXPECT_EQ(remote.DatabaseTmp.paints, std::vector<std::string>{"first"}) << "a start is counted";
  const int savedTime = save->Time;

  // More paint, then the game ends without leaving (the process is killed).
  ASSERT_EQ(Run("tap-cell 5 5\nexpect-painted 2\n"), ScriptExit::Done) << err.str();
  opener.LoadScene("Lobby");
  runner.Frames(2);
  ASSERT_EQ(ActiveScene(), "Lobby");

  ASSERT_EQ(Run("open-picture first\nexpect-painted 1\n"), ScriptExit::Done) << err.str();
  EXPECT_EQ(Mark(15, 10), 255);
  EXPECT_EQ(Mark(5, 5), 0);
  EXPECT_LE(Controller().GameViewModel.Time - savedTime, 2);
}

TEST_F(GameFlowTest, TheLastCellFinishesThePictureAndOpensWin) {
  std::optional<screens::WinParameters> handed;
  opener.Register<screens::WinParameters>(
      [&handed](ui::Scene&, std::optional<screens::WinParameters> p) { handed = std::move(p); });
  // The bomb's 7 × 7 square round (3, 3) covers the whole 6 × 6 picture.
  ASSERT_EQ(Run("open-picture ipx_1\ntool bomb on\ntap-cell 3 3\nwait 1\nexpect-scene Win\n"),
            ScriptExit::Done)
      << err.str();
  const auto* save = gameService.Save.Pictures.Find("ipx_1");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->End.IsSet());
  EXPECT_FALSE(harness.Has("process/ipx_1.bytes"));
  const auto png = codec::DecodePng(harness.fs.Files()["thumbnails/ipx_1.png"]);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->Width, 6);  // the whole picture, one pixel a cell
  EXPECT_EQ(png->Height, 6);
  // The win screen is built with the picture's name.
  ASSERT_TRUE(handed);
  EXPECT_EQ(handed->PictureName, "ipx_1");
}

}  // namespace
}  // namespace tinfold::app
