// The finished-picture screens in the program itself, run headless with scripts as a
// player would go through them: finishing pictures, the win screen and its follow-up
// popups, the completed and shape screens from the lobby, and the shared PNG.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/program_run_test.hpp"
#include "codec/png_decoder.hpp"
#include "finished/share_image.hpp"
#include "finished/view_data.hpp"
#include "picture/binary_reader.hpp"
#include "picture/paint_data.hpp"
#include "records/game_records.hpp"

namespace tinfold {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ReadText;

using FinishedFlowTest = testing::ProgramRunTest;

// Plays two pictures to the end in one run, because the follow-up popup differs between the first
// win and the second: ipx_1 leads to a rating, ipx_2 to a like. The first win is left by pressing
// the continue button, the second by waiting until it goes on by itself.
TEST_F(FinishedFlowTest, WinScreensEndInARatingThenALikeAndShareThePicture) {
  auto shared = (root / "win-share.png").string();
  int status = Run(
      "wait 15\nexpect-scene Lobby\n" + Paint("ipx_1", 9, 7, true) +
      // the reveal, the celebration, then the continue button from 3 s on
      "wait 0.5\ncontrols\nwait 3\npress ContinueButton\nwait 1.5\n"
      // the first follow-up asks for a rating: five stars
      "press StarButton4\npress RateButton\nwait 2\n"
      "press ShareButton\nexpect-share " +
      shared + "\npress BackButton\nwait 1\nexpect-scene Lobby\n" + Paint("ipx_2", 6, 4, false) +
      // nobody presses continue: it continues by itself, then asks for a like
      "wait 14\npress LikeButton\nwait 0.3\npress BackButton\nwait 1\nexpect-scene Lobby\nquit\n");
  // Looked at before the status, so that a machine without a GL context skips the test and does
  // not fail on the program's exit status.
  if (noScreen) GTEST_SKIP() << "no GL context";
  ASSERT_EQ(status, 0) << errors;
  // The script asks for the controls once, half a second after painting, so the output lists the
  // buttons of that moment only.
  EXPECT_EQ(output.find("Continue"), std::string::npos) << "no continue before 3 s";
  // The size follows from the picture: 9 by 7 cells at 227 pixels a cell give 2043 by 1589.
  EXPECT_NE(output.find("shared shared/screenshot.png 2043x1589"), std::string::npos) << output;
  EXPECT_EQ(ReadBytes(shared), ReadBytes(root / "data" / "shared" / "screenshot.png"));

  auto save = content::GameSave::Parse(ReadText(root / "data" / "gamesave.json"));
  ASSERT_TRUE(save);
  // Both pictures must have an end time in the save, also ipx_2, whose win screen nobody
  // continued.
  for (const char* name : {"ipx_1", "ipx_2"}) {
    const auto* entry = save->Pictures.Find(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_TRUE(entry->End.IsSet()) << name;
  }
  auto analytics = ReadText(root / "data" / "analytics.jsonl");
  EXPECT_NE(analytics.find("rate_game_yes"), std::string::npos);
  EXPECT_NE(analytics.find("like_game_yes"), std::string::npos);
  EXPECT_NE(ReadText(root / "data" / "db_tmp.json").find("ipx_2"), std::string::npos)
      << "the like is saved";
}

// The script leaves traces that must not reach the shared picture: two shapes chosen before the
// heart, and a colour for number 3 that is dropped by closing the picker where number 2 confirms
// with OK. The expected picture is then rendered here from the packaged data and compared with
// what the program shared.
TEST_F(FinishedFlowTest, FinishedPictureFromTheLobbyIsZoomedReshapedRecolouredAndShared) {
  auto shared = (root / "shape-share.png").string();
  int status =
      Run("wait 15\nexpect-scene Lobby\nfinish-picture dog 754\nwait 1\n"
          "press PictureButton0\nwait 1\nexpect-scene Completed\n"
          "pinch 540 900 2 0.5\nwait 0.3\npress ShapeButton\nwait 1\nexpect-scene Shape\n"
          "shape diamond\nshape star\nshape heart\n"
          "press NumberButton2\nwait 0.5\npick-color 2a9d8f\npress OkButton\nwait 0.3\n"
          "press NumberButton3\nwait 0.5\npick-color 000000\npress CloseButton\nwait 0.3\n"
          "press ShareButton\nexpect-share " +
          shared + "\npress BackButton\nwait 1\nexpect-scene Completed\nquit\n");
  if (noScreen) GTEST_SKIP() << "no GL context";
  ASSERT_EQ(status, 0) << errors;

  // The dog's record from the shipped container: the first offset of the table.
  auto container = ReadBytes(fs::path(TINFOLD_ASSETS) / "gamedata.bytes");
  picture::BinaryReader reader(container);
  // The reader goes forward through the bytes, so the 32-bit value ahead of the offsets has to be
  // consumed before the first 64-bit offset can be read.
  ASSERT_TRUE(reader.ReadInt32());
  auto offset = reader.ReadInt64();
  // The check of the offset comes first in the condition, so a failed read is never dereferenced.
  ASSERT_TRUE(offset && reader.Seek(static_cast<std::size_t>(*offset)));
  auto dog = picture::PaintData::FromBinaryReader(reader);
  ASSERT_TRUE(dog);
  // The record is moved into the view; from here on only the view may be used.
  auto view = finished::ViewData::FromPaintData(std::move(*dog));

  auto picked = output.find("picked ");
  ASSERT_NE(picked, std::string::npos) << output;
  // The colour is taken from what the program printed, not from the 2a9d8f asked for. The search
  // finds the first "picked ", which belongs to number 2; the six hex digits start 7 characters
  // on, after the word and its space.
  auto rgb = static_cast<std::uint32_t>(std::stoul(output.substr(picked + 7, 6), nullptr, 16));
  auto colours = view.Palette;
  // Numbers count from 1 and the palette from 0, so number 2 is entry 1. For 2a9d8f the shifts and
  // casts give 2a, 9d and 8f. Entry 2, number 3, keeps its palette colour.
  colours[1] = picture::ToColor(picture::ByteColor{static_cast<std::uint8_t>(rgb >> 16),
                                                   static_cast<std::uint8_t>(rgb >> 8),
                                                   static_cast<std::uint8_t>(rgb)});
  auto expected = finished::ShareImage::Render(view, colours, finished::ShapeKind::Heart);
  ASSERT_TRUE(expected);
  auto png = codec::DecodePng(ReadBytes(shared));
  ASSERT_TRUE(png);
  const int k = finished::ShareImage::CellPixels(view.Width, view.Height);
  EXPECT_EQ(png->Width, k * view.Width);
  EXPECT_EQ(png->Height, k * view.Height);
  // Compares decoded pixels, so the way the PNG was compressed does not matter.
  EXPECT_TRUE(png->Pixels == expected->Pixels)
      << "the shared picture has the heart, number 2 in the picked colour and number 3 as it was";
}

// Status 2 is for a line refused while the script is read, status 1 for a well-formed command that
// fails when its turn comes. The last two cases are of the second kind: the name and the colour
// are valid arguments, but no such picture exists and no picker is open.
TEST_F(FinishedFlowTest, BadArgumentsStopTheScriptBeforeItRuns) {
  struct Case {
    const char* Script;
    int Status;
    const char* Message;
  };
  for (const auto& c : {
           Case{"frames 1\nshape hexagon\n", 2, "line 2: no shape named 'hexagon'"},
           Case{"pick-color 12345g\n", 2, "RRGGBB must be six hex digits"},
           Case{"finish-picture dog -3\n", 2, "SECONDS must be a whole number"},
           Case{"wait 15\nfinish-picture no_such_picture\n", 1, "no picture named"},
           Case{"pick-color 102030\n", 1, "the colour picker is not open"},
       }) {
    int status = Run(c.Script);
    if (noScreen) GTEST_SKIP() << "no GL context";
    EXPECT_EQ(status, c.Status) << c.Script;
    // Only a part of the error is compared, so the text around it may change.
    EXPECT_NE(errors.find(c.Message), std::string::npos) << c.Script << errors;
  }
}

}  // namespace
}  // namespace tinfold
