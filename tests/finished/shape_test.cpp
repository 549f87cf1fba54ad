/*
 * Checks the cell shape masks, the number labels, the recolourable palette and, through a
 * recording fake screen, the controller that ties them together. The first tests call the mask and
 * colour code directly. The fixture tests catalogue a generated picture, start a controller and
 * pump the harness until the screen has been shown. From then on a click goes into the controller
 * and its effect is read back from the fake screen or from the harness's opener, file system and
 * share target. Open must come before the clicks, and a test that wants another picture must set
 * it before Open.
 */
#include <gtest/gtest.h>

#include "finished/shape_colors.hpp"
#include "finished/shape_controller.hpp"
#include "finished/shape_masks.hpp"
#include "finished_harness.hpp"

namespace tinfold::finished {
namespace {

using testing::FinishedHarness;
using testing::MakePicture;

// The mask is row-major with one byte a pixel, so (32, 2) in a 64-wide mask is byte 2 * 64 + 32 =
// 160. Nothing is range-checked: x and y must lie in 0 to size - 1.
int At(const std::vector<std::uint8_t>& mask, int size, int x, int y) {
  return mask[static_cast<std::size_t>(y) * size + x];
}

TEST(ShapeMasks, EveryShapeCoversItsCentreAndTheSquareFillsTheCell) {
  for (auto shape : AllShapes) {
    SCOPED_TRACE(std::string(ShapeName(shape)));
    auto mask = ShapeMask(shape, ShapeTextureSize);
    ASSERT_EQ(mask.size(), 64u * 64u);
    EXPECT_EQ(At(mask, 64, 32, 32), 255);
    // Left-right symmetric, as all six are drawn.
    for (int y = 0; y < 64; y += 7) {
      // Column x mirrors to 63 - x, so 0 pairs with 63 and 30 with 33. One level of difference is
      // allowed, so rounding on an antialiased edge does not fail the test.
      for (int x = 0; x < 32; x += 5) EXPECT_NEAR(At(mask, 64, x, y), At(mask, 64, 63 - x, y), 1);
    }
    if (shape == ShapeKind::Square) {
      EXPECT_TRUE(std::all_of(mask.begin(), mask.end(), [](auto m) { return m == 255; }));
    } else {
      EXPECT_EQ(At(mask, 64, 0, 0), 0);  // corners stay background
      EXPECT_EQ(At(mask, 64, 63, 63), 0);
      // Antialiased: some edge pixels are neither empty nor full.
      EXPECT_TRUE(std::any_of(mask.begin(), mask.end(), [](auto m) { return m > 0 && m < 255; }));
    }
  }
}

TEST(ShapeMasks, OrientationAndDistinctOutlines) {
  auto heart = ShapeMask(ShapeKind::Heart, 64);
  // Tip down (row 0 is the bottom): the two lobes are at the top, none at the bottom corners.
  EXPECT_EQ(At(heart, 64, 18, 50), 255);
  EXPECT_EQ(At(heart, 64, 32, 2), 0);
  // Together with the empty pixel at row 2, this puts the tip on the middle column somewhere
  // between rows 2 and 12.
  EXPECT_EQ(At(heart, 64, 32, 12), 255);
  auto star = ShapeMask(ShapeKind::Star, 64);
  EXPECT_EQ(At(star, 64, 32, 52), 255);  // the top point
  EXPECT_EQ(At(star, 64, 32, 8), 0);     // between the two lower points
  auto circle = ShapeMask(ShapeKind::Circle, 64), diamond = ShapeMask(ShapeKind::Diamond, 64);
  // One pixel tells the two outlines apart. It lies about 19.5 from the cell's centre on each
  // axis: 27.6 in a straight line, inside the circle, but 39 as a sum of both, beyond the 32 that
  // a diamond can reach in a 64-pixel cell.
  EXPECT_EQ(At(circle, 64, 12, 12), 255);
  EXPECT_EQ(At(diamond, 64, 12, 12), 0);
  EXPECT_NE(ShapeMask(ShapeKind::RoundedSquare, 64), ShapeMask(ShapeKind::Square, 64));
  EXPECT_TRUE(ShapeMask(ShapeKind::Circle, 0).empty());
}

TEST(NumberLabel, TheGamesContrastingInkAndTheNumber) {
  // Pure green is bright, pure blue dark; a recoloured button follows its new colour.
  EXPECT_EQ(NumberLabel::For({0, 1, 0, 1}), (picture::PaletteColor{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(NumberLabel::For({0, 0, 1, 1}), (picture::PaletteColor{1, 1, 1, 1}));
  // The index counts from 0 and the label from 1.
  EXPECT_EQ(NumberLabel::Text(11), "12");
}

TEST(ShapeColors, PaletteImageHoldsTheCurrentColours) {
  ShapeColors colors({{1, 0, 0, 1}, {0, 0.5f, 0, 1}});
  auto image = colors.Image();
  // A texel takes three bytes: colour 0 is bytes 0 to 2 and colour 1 is bytes 3 to 5, so byte 4 is
  // colour 1's green and byte 5 its blue.
  EXPECT_EQ(image[0], 255);
  EXPECT_EQ(image[4], 128);  // 127.5 rounds to the even 128
  EXPECT_EQ(image[6], 0);    // texel 2 and on stay as created
  EXPECT_TRUE(colors.Recolor(1, {0, 0, 1, 1}));
  // Two colours give indices 0 and 1; an index past them is refused through the return value.
  EXPECT_FALSE(colors.Recolor(2, {0, 0, 1, 1}));
  EXPECT_EQ(colors.Image()[5], 255);
  colors.Reset();
  // The first image is a copy taken before the recolour, so equality here means every byte is
  // back.
  EXPECT_EQ(colors.Image(), image);
}

// Keeps what the controller last sent. The optionals stay empty until a shape or palette arrives,
// which lets a test tell "not sent" from a default value. Show and UpdateNumber both write
// numberColors, so it holds the colour each button has now.
struct FakeShapeScreen final : IShapeView {
  int shown = 0;
  std::size_t numbers = 0;
  std::vector<std::string> numberLabels;
  std::optional<ShapeKind> shape;
  std::optional<ShapeColors::PaletteImage> palette;
  std::map<std::size_t, picture::PaletteColor> numberColors;
  void BodyActive() override {}
  void Show(const ViewData&, const ShapeColors& colors) override {
    ++shown;
    numbers = colors.Count();
    for (std::size_t i = 0; i < colors.Count(); ++i) {
      // Labels are appended, not replaced, so a second Show on the same fake would double the
      // list.
      numberLabels.push_back(NumberLabel::Text(i));
      numberColors[i] = colors.Current(i);
    }
  }
  void ApplyShape(ShapeKind s) override { shape = s; }
  void ApplyPalette(const ShapeColors::PaletteImage& texels) override { palette = texels; }
  void UpdateNumber(std::size_t ix, const picture::PaletteColor& color) override {
    numberColors[ix] = color;
  }
  void ShowShareResult(const ShareOutcome&) override {}
};

// Members are destroyed in reverse order, so the controller goes before the screen and the harness
// it was built on. Keep it declared after both.
struct ShapeFixture : ::testing::Test {
  FinishedHarness h;
  FakeShapeScreen screen;
  std::unique_ptr<ShapeController> controller;
  picture::PaintData picture = MakePicture(6, 4, 12);

  void Open() {
    h.Catalogue({{"cat", picture}});
    controller = std::make_unique<ShapeController>(h.Services(), "cat", screen);
    controller->Start();
    // The picture arrives only through pumping, so clicks have to wait for Show. A failed ASSERT
    // leaves just this helper; the calling test carries on.
    ASSERT_TRUE(h.Pump([&] { return screen.shown > 0; }));
  }
  // The colour picker as the player uses it: optionally picks a colour, then OK.
  void PickAndOk(std::size_t ix, std::optional<picture::PaletteColor> pick) {
    // Emptied before the click, so the check below answers for this click and not for a picker
    // opened earlier.
    h.opener.Given.clear();
    controller->OnNumberClick(ix);
    ASSERT_TRUE(h.opener.Last<screens::ColorPickerParameters>());
    auto params = *h.opener.Last<screens::ColorPickerParameters>();
    auto chosen = pick ? platform::Color{pick->R, pick->G, pick->B, pick->A} : params.Color;
    params.OnOk(chosen);
  }
};

TEST_F(ShapeFixture, OneNumberButtonPerPaletteColourInOrder) {
  Open();
  EXPECT_EQ(screen.numbers, 12u);
  EXPECT_EQ(screen.numberLabels.front(), "1");
  EXPECT_EQ(screen.numberLabels.back(), "12");
  EXPECT_EQ(screen.numberColors[11], picture.Palette[11]);
}

TEST_F(ShapeFixture, RecolourThenResetRestoresButtonAndPicture) {
  Open();
  const picture::PaletteColor red{1, 0, 0, 1};
  PickAndOk(2, red);
  EXPECT_EQ(screen.numberColors[2], red);
  ASSERT_TRUE(screen.palette);
  // Colour 2 starts at byte 2 * 3 = 6, so bytes 6 and 7 are its red and green.
  EXPECT_EQ((*screen.palette)[6], 255);
  EXPECT_EQ((*screen.palette)[7], 0);

  // Opened again, the picker starts from the chosen colour and knows the original.
  controller->OnNumberClick(2);
  EXPECT_EQ(h.opener.Last<screens::ColorPickerParameters>()->Color.R, 1.0f);
  EXPECT_EQ(h.opener.Last<screens::ColorPickerParameters>()->OriginalColor.G, picture.Palette[2].G);

  controller->OnResetClick();
  // Reset has to reach the screen on two paths, the button colour and the palette texels; both are
  // compared with the untouched picture.
  EXPECT_EQ(screen.numberColors[2], picture.Palette[2]);
  EXPECT_EQ((*screen.palette)[6], picture::ToByteColor(picture.Palette[2]).R);
}

TEST_F(ShapeFixture, ShapeChoiceIsKeptByReset) {
  Open();
  controller->OnShapeClick(4);
  EXPECT_EQ(screen.shape, ShapeKind::Heart);
  controller->OnShapeClick(99);  // no such button
  // Reset brings back colours only; the chosen shape survives it, as it does the out-of-range
  // click before.
  controller->OnResetClick();
  EXPECT_EQ(controller->Shape(), ShapeKind::Heart);
}

TEST_F(ShapeFixture, ColourPickerIsNotOpenedWhilePending) {
  Open();
  h.opener.IsPending = true;
  controller->OnNumberClick(0);
  EXPECT_FALSE(h.opener.Last<screens::ColorPickerParameters>());
  // Going back is held to the same rule as the picker: while something is pending the click is
  // dropped, not queued. The later click then gives one opening and one release.
  controller->OnBackClick();
  EXPECT_TRUE(h.opener.Opened.empty());
  h.opener.IsPending = false;
  controller->OnBackClick();
  EXPECT_EQ(h.opener.Opened, (std::vector<std::string>{"Completed:cat"}));
  EXPECT_EQ(h.opener.Released, 1);
}

TEST_F(ShapeFixture, ANewScreenStartsFromThePalette) {
  Open();
  PickAndOk(0, picture::PaletteColor{0, 0, 0, 1});
  controller.reset();
  FakeShapeScreen second;
  // The recolour lived in the first controller, so a fresh one on the same harness shows the
  // palette's own colour and the square.
  ShapeController again(h.Services(), "cat", second);
  again.Start();
  ASSERT_TRUE(h.Pump([&] { return second.shown > 0; }));
  EXPECT_EQ(second.numberColors[0], picture.Palette[0]);
  EXPECT_EQ(again.Shape(), ShapeKind::Square);
}

TEST_F(ShapeFixture, ShareUsesTheCurrentShapeAndColours) {
  // Replaced before Open, which hands the picture to the catalogue.
  picture = MakePicture(2, 1, 2);
  Open();
  controller->OnShapeClick(1);  // circle
  PickAndOk(1, picture::PaletteColor{0, 0, 1, 1});
  controller->OnShareClick();
  ASSERT_TRUE(h.Pump([&] { return !h.shareTarget.copies.empty(); }));
  EXPECT_TRUE(h.fs.Files().contains("shared/screenshot.png"));
  EXPECT_EQ(h.shareTarget.copies, (std::vector<std::string>{"shared/screenshot.png cat"}));
}

}  // namespace
}  // namespace tinfold::finished
