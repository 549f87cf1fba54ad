/*
 * Checks how a finished picture is turned into an image and how that image is saved and announced.
 * The image tests compare sizes and pixels with values worked out here from the same mask and
 * colour conversion. The sharer tests run a share or a printed sheet through the harness, whose
 * in-memory files and share target record what was written, copied or opened. Answers come back
 * asynchronously, so each test pumps the harness until its result is filled in before looking at
 * it.
 */
#include <gtest/gtest.h>

#include "platform/task.hpp"

#include "codec/png_decoder.hpp"
#include "finished/picture_sharer.hpp"
#include "finished/share_image.hpp"
#include "finished_harness.hpp"

namespace tinfold::finished {
namespace {

using testing::FinishedHarness;
using testing::MakePicture;

// The view carries its own palette, which most tests pass straight back as the colours to draw
// with.
ViewData View(int w, int h, int colours = 3) {
  return ViewData::FromPaintData(MakePicture(w, h, colours));
}

TEST(ShareImage, CellPixelsIsTheLargestWholeKWithin2048) {
  const std::vector<std::tuple<int, int, int>> cases = {{1, 1, 2048},   {64, 40, 32}, {40, 64, 32},
                                                        {100, 100, 20}, {1024, 3, 2}, {1025, 10, 1},
                                                        {3000, 5, 1},   {0, 0, 1}};
  // The size is 2048 divided by the longer side, rounded down, and at least 1. For 100 cells 20.48
  // becomes 20, for 1025 cells 1.998 becomes 1, and for 3000 the quotient of 0 is raised to 1. An
  // empty picture also gives 1 instead of dividing by zero.
  for (const auto& [w, h, k] : cases) {
    EXPECT_EQ(ShareImage::CellPixels(w, h), k) << w << " x " << h;
  }
}

TEST(ShareImage, SizeAndTheEnlargementAtOnePixelACell) {
  struct Case {
    int w, h, outW, outH;
  };
  // The doubling depends on the shorter side and may take the image past 2048: 2000 x 200 has one
  // pixel a cell and becomes 4000 x 400. At 301 the shorter side is just over the limit and the
  // size stays.
  const std::vector<Case> cases = {
      {40, 300, 40 * 6, 300 * 6},  // k = 6: no doubling
      {1100, 300, 2200, 600},      // k = 1 and a side ≤ 300: doubled once
      {1100, 301, 1100, 301},      // k = 1, both sides above 300
      {2000, 200, 4000, 400},
  };
  for (const auto& c : cases) {
    auto view = View(c.w, c.h);
    auto image = ShareImage::Make(view, view.Palette, ShapeKind::Square);
    ASSERT_TRUE(image) << image.error().Message;
    EXPECT_EQ(image->Width, c.outW) << c.w << " x " << c.h;
    EXPECT_EQ(image->Height, c.outH) << c.w << " x " << c.h;
    // Three bytes a pixel, with no padding at the end of a row.
    EXPECT_EQ(image->Pixels.size(), static_cast<std::size_t>(c.outW) * c.outH * 3);
  }
}

TEST(ShareImage, EachCellIsItsColourThroughTheShapeOverTheBackground) {
  // 3 × 2 cells: k = 682. Cell (x, y) has index (x + y) % 3; row 0 is the bottom.
  auto view = View(3, 2);
  std::vector<picture::PaletteColor> colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0.2f, 0.4f, 0.6f, 1}};
  for (auto shape : {ShapeKind::Square, ShapeKind::Circle, ShapeKind::Star}) {
    SCOPED_TRACE(std::string(ShapeName(shape)));
    auto image = ShareImage::Render(view, colors, shape);
    ASSERT_TRUE(image);
    // 2048 / 3 rounds down to 682, so the image is 2046 pixels wide, not 2048.
    const int k = ShareImage::CellPixels(3, 2);
    ASSERT_EQ(image->Width, 3 * k);
    const auto mask = ShapeMask(shape, k);
    for (int cy = 0; cy < 2; ++cy) {
      for (int cx = 0; cx < 3; ++cx) {
        auto c = picture::ToByteColor(colors[static_cast<std::size_t>((cx + cy) % 3)]);
        // The steps of 31 and 29 sample the cell instead of visiting all 682 x 682 pixels, and
        // still land on inside, edge and corner pixels.
        for (int py = 0; py < k; py += 31) {
          for (int px = 0; px < k; px += 29) {
            unsigned m = mask[static_cast<std::size_t>(py) * k + px];
            // Full rows below come first, then the cells to the left, then the pixel within the
            // cell. The first pixel of cell (1, 0) is pixel 682, byte 2046.
            auto at = (static_cast<std::size_t>(cy * k + py) * image->Width + cx * k + px) * 3;
            // The mask value mixes the colour with white, and the added 127 rounds to the nearest
            // level. A channel of 51 under a mask of 128 gives (6528 + 32385 + 127) / 255 = 153;
            // without the 127 it would be cut to 152.
            ASSERT_EQ(image->Pixels[at], (c.R * m + 255 * (255 - m) + 127) / 255);
            ASSERT_EQ(image->Pixels[at + 1], (c.G * m + 255 * (255 - m) + 127) / 255);
            ASSERT_EQ(image->Pixels[at + 2], (c.B * m + 255 * (255 - m) + 127) / 255);
          }
        }
        // The cell's centre is its colour exactly.
        auto centre =
            (static_cast<std::size_t>(cy * k + k / 2) * image->Width + cx * k + k / 2) * 3;
        // The mask is 255 at the centre, so the white part drops out and the rounding term is too
        // small to change the colour.
        EXPECT_EQ(picture::ByteColor(image->Pixels[centre], image->Pixels[centre + 1],
                                     image->Pixels[centre + 2]),
                  c);
      }
    }
  }
}

TEST(ShareImage, RefusesWhatCannotBeDrawn) {
  ViewData empty;
  EXPECT_FALSE(ShareImage::Render(empty, {}, ShapeKind::Square));
  auto broken = View(4, 4);
  // A 4 x 4 picture needs 16 indices; with 15 it is refused instead of being read past the end.
  broken.Indexs.pop_back();
  EXPECT_FALSE(ShareImage::Render(broken, broken.Palette, ShapeKind::Square));
  // An index without a colour is drawn black, as an unset palette texel.
  auto view = View(2, 2);
  auto image =
      ShareImage::Render(view, std::vector<picture::PaletteColor>{{1, 1, 1, 1}}, ShapeKind::Square);
  ASSERT_TRUE(image);
  // Two cells across give 1024 pixels each and a width of 2048, so pixel 3072 is column 1024 of
  // row 1, just inside the right-hand cell of the bottom row.
  EXPECT_EQ(image->Pixels[(1024 * 2 + 1024) * 3], 0);  // cell (1, 0): index 1
}

// Turns the callback into a return value. EXPECT is used because ASSERT cannot stand in a function
// that returns a value; if no answer comes, the caller gets a failure instead of an empty
// optional.
Result<ShareOutcome> Share(FinishedHarness& h, PictureSharer& sharer, ShareRequest request) {
  std::optional<Result<ShareOutcome>> result;
  sharer.ShareAsync(std::move(request), [&](Result<ShareOutcome> r) { result = std::move(r); });
  EXPECT_TRUE(h.Pump([&] { return result.has_value(); }));
  return result ? std::move(*result) : Result<ShareOutcome>(Fail("no answer"));
}

// A share opens no other program over the game: the file is written (the second share
// over the first) and kept, and the notice names it and offers its folder.
TEST(PictureSharer, WritesTheDecodablePngAndOpensNothing) {
  FinishedHarness h;
  // The two pictures differ in size and colours, so a file left over from the first share could
  // not pass for the second.
  auto first = View(5, 4), second = View(8, 8, 2);
  ASSERT_TRUE(Share(h, h.sharer, {"cat", first, first.Palette, ShapeKind::Square}));
  auto outcome = Share(h, h.sharer, {"cat", second, second.Palette, ShapeKind::Diamond});
  ASSERT_TRUE(outcome) << outcome.error().Message;
  EXPECT_FALSE(outcome->Opened);
  EXPECT_TRUE(h.shareTarget.openedPaths.empty());
  EXPECT_EQ(outcome->Message, "Saved to /data/shared/screenshot.png");
  EXPECT_EQ(outcome->Folder, "/data/shared");
  auto png = codec::DecodePng(h.fs.Files().at("shared/screenshot.png"));
  ASSERT_TRUE(png);
  auto expected = ShareImage::Make(second, second.Palette, ShapeKind::Diamond);
  // PNG is lossless, so the decoded file must match the rendered image byte for byte, row order
  // included.
  EXPECT_EQ(*png, *expected);
}

// A target that keeps copies names the copy, made under the picture's name, and its
// folder is what the notice's action shows; a missing file manager is said in words.
TEST(PictureSharer, TheNoticeNamesTheKeptCopyAndOpensItsFolder) {
  FinishedHarness h;
  auto view = View(3, 3);
  h.shareTarget.copyLocation = "Pictures/Tinfold/cat-2025-03-04.png";
  auto outcome = Share(h, h.sharer, {"cat", view, view.Palette, ShapeKind::Square});
  ASSERT_TRUE(outcome);
  EXPECT_EQ(h.shareTarget.copies, (std::vector<std::string>{"shared/screenshot.png cat"}));
  EXPECT_EQ(outcome->Message, "Saved to Pictures/Tinfold/cat-2025-03-04.png");
  EXPECT_EQ(outcome->Folder, "/home/player/Pictures/Tinfold");

  std::vector<std::string> failures;
  auto failed = [&](std::string line) { failures.push_back(line); };
  h.sharer.OpenFolder(*outcome, failed);
  // Opening a folder is asynchronous. The first one has to be recorded before hasFileManager is
  // switched off, or it might already meet the missing file manager.
  ASSERT_TRUE(h.Pump([&] { return h.shareTarget.openedFolders.size() == 1; }));
  h.shareTarget.hasFileManager = false;
  h.sharer.OpenFolder(*outcome, failed);
  ASSERT_TRUE(h.Pump([&] { return !failures.empty(); }));
  EXPECT_EQ(failures, std::vector<std::string>{PictureSharer::NoFileManagerMessage});
  // The attempt without a file manager is recorded too, so the same folder appears twice.
  EXPECT_EQ(h.shareTarget.openedFolders,
            (std::vector<std::string>(2, "/home/player/Pictures/Tinfold")));

  // Without a target the share still succeeds; the location is then put in words and no folder is
  // offered.
  PictureSharer noTarget(h.fs, h.runner, nullptr);
  outcome = Share(h, noTarget, {"cat", view, view.Palette, ShapeKind::Square});
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->Location, "shared/screenshot.png in the game's data folder");
  EXPECT_TRUE(outcome->Folder.empty()) << "nothing to show it with";
}

// The printed sheet is still opened, printing being what it is for.
TEST(PictureSharer, ASheetIsOpenedAndAMissingHandlerIsSaid) {
  FinishedHarness h;
  auto pdf = [] { return Result<platform::Bytes>(platform::Bytes{'%', 'P', 'D', 'F'}); };
  auto sheet = [&] {
    std::optional<Result<ShareOutcome>> result;
    // The sharer, the maker and the result go in as parameters, not captures. A coroutine keeps
    // its parameters in its frame, while captures would die with the temporary lambda at the end
    // of this statement. The two references point at objects that outlive the pump below.
    auto flow =
        platform::StartFlow([](PictureSharer& sharer, auto make,
                               std::optional<Result<ShareOutcome>>& out) -> platform::Task<void> {
          out = co_await sharer.ShareSheet("cat", make);
        }(h.sharer, pdf, result));
    EXPECT_TRUE(h.Pump([&] { return result.has_value(); }));
    return result ? std::move(*result) : Result<ShareOutcome>(Fail("no answer"));
  };
  auto opened = sheet();
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->Opened);
  EXPECT_EQ(h.shareTarget.openedPaths, std::vector<std::string>{"shared/sheet.pdf"});
  h.shareTarget.hasHandler = false;
  auto missing = sheet();
  // A missing program is not a failure: the sheet is written, so the result holds a value and only
  // Opened and the message differ.
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->Opened);
  EXPECT_EQ(missing->Message, "Saved to /data/shared/sheet.pdf (no program to open it was found)");
}

TEST(PictureSharer, AFailedWriteOpensNothing) {
  FinishedHarness h;
  // With a file of that name in the way, the write into the folder fails; the error must reach the
  // caller and the log, and no copy may be made.
  h.fs.Files()["shared"] = {};  // a file where the folder should be
  auto view = View(3, 3);
  testing::LogCapture log;
  auto outcome = Share(h, h.sharer, {"cat", view, view.Palette, ShapeKind::Square});
  EXPECT_FALSE(outcome);
  EXPECT_TRUE(h.shareTarget.copies.empty());
  EXPECT_TRUE(log.Contains("share failed"));
}

// The screen that asked may close, and its sharer with it: the share lands all the same.
TEST(PictureSharer, AShareGoesOnWhenItsSharerIsGone) {
  FinishedHarness h;
  auto view = View(3, 3);
  std::optional<Result<ShareOutcome>> result;
  {
    // The sharer lives only in this block, while the harness and the result are declared outside
    // it because the share and its callback use them later. Pumping starts after the block.
    PictureSharer sharer(h.fs, h.runner, &h.shareTarget);
    sharer.ShareAsync({"cat", view, view.Palette, ShapeKind::Square},
                      [&](Result<ShareOutcome> r) { result = std::move(r); });
  }
  ASSERT_TRUE(h.Pump([&] { return result.has_value(); }));
  EXPECT_TRUE(*result);
  EXPECT_TRUE(h.fs.Files().contains("shared/screenshot.png"));
  EXPECT_FALSE(h.shareTarget.copies.empty()) << "the copy is kept";
  EXPECT_TRUE(h.shareTarget.openedPaths.empty()) << "and nothing opens over the game";
}

}  // namespace
}  // namespace tinfold::finished
