/*
 * Gives one started picture an import file, a save record, progress, history and a thumbnail,
 * resets it and checks each of them, then resets an id that was never added. ResetPicture reports
 * through a callback, so the test pumps the harness until the outcome is set and only then looks
 * at records and files.
 */
#include "game/popups/picture_reset.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "codec/png_decoder.hpp"
#include "records/game_records.hpp"
#include "support/content_harness.hpp"
#include "support/picture_records.hpp"

namespace tinfold::popups {
namespace {

// A started picture starts again: its record, progress and history go, the thumbnail is
// all grey, and its start stays counted, so the next record counts none.
TEST(PictureReset, DeletesTheProgressKeepsTheStartCountedAndDrawsTheThumbnailGrey) {
  content::testing::ContentHarness h;
  content::GameService game{h.files};
  for (const char* folder : {"import", "process", "history", "thumbnails"}) {
    h.fs.CreateFolder(folder, [](Result<void>) {});
  }
  auto picture = testsupport::MakePicture(6, 4, 3);
  h.Put("import/ipx_3.bytes", *picture.ToBytes());
  game.Import.Pictures.Set("ipx_3", content::Picture{6, 4, 3, -1, false, 3, 2});
  game.Save.Pictures.Set("ipx_3", content::PictureSave{24, 90, {}, {}});
  h.Put("process/ipx_3.bytes", "marks");
  h.Put("history/ipx_3.bytes", "runs");
  // This text is no PNG, so the decode below succeeds only if the reset has written a new
  // thumbnail.
  h.Put("thumbnails/ipx_3.png", "colour");

  std::optional<Result<void>> outcome;
  ResetPicture(h.fs, h.runner, game, "ipx_3", false, [&](Result<void> r) { outcome = r; });
  ASSERT_TRUE(h.Pump([&] { return outcome.has_value(); }));
  ASSERT_TRUE(*outcome) << outcome->error().Message;
  EXPECT_FALSE(game.Save.Pictures.Contains("ipx_3"));
  EXPECT_FALSE(h.Has("process/ipx_3.bytes"));
  EXPECT_FALSE(h.Has("history/ipx_3.bytes"));
  // Parsed from the stored file, so the removal must have been written out and not just made in
  // memory.
  auto stored = content::GameSave::Parse(h.Text("gamesave.json"));
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->Pictures.Contains("ipx_3"));
  EXPECT_FALSE(stored->CountStart("ipx_3")) << "its start stays counted";
  auto png = codec::DecodePng(h.fs.Files()["thumbnails/ipx_3.png"]);
  ASSERT_TRUE(png);
  for (std::size_t i = 0; i + 2 < png->Pixels.size(); i += 3) {
    ASSERT_TRUE(png->Pixels[i] == png->Pixels[i + 1] && png->Pixels[i] == png->Pixels[i + 2])
        << "grey at byte " << i;
  }

  outcome.reset();
  // No pump here: for an unknown id the callback must run, with an error, before ResetPicture
  // returns.
  ResetPicture(h.fs, h.runner, game, "nothing", false, [&](Result<void> r) { outcome = r; });
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(*outcome);
}

}  // namespace
}  // namespace tinfold::popups
