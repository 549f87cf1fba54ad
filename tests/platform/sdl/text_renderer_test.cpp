/*
 * Checks TextRenderer with the fonts found on the machine: measured sizes, rendered images, tag
 * colours, emoji and the empty string. The fixture creates a renderer before each test, and tests
 * set up the shared style before the calls that read it. Because glyph shapes depend on the
 * installed fonts, the expectations compare measurements with one another or count texels against
 * loose limits.
 */
#include "platform/sdl/text_renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace tinfold::platform::sdl {
namespace {

class TextRendererTest : public testing::Test {
 protected:
  // Both the skip and a failed assertion here keep the test body from running, so the tests use
  // `text` without a null check.
  void SetUp() override {
    auto files = FontFiles::Find();
    if (files.Screen.empty() || files.Emoji.empty()) GTEST_SKIP() << "fonts not installed";
    auto created = TextRenderer::Create(files);
    ASSERT_TRUE(created) << created.error().Message;
    text = std::move(*created);
  }

  // Texels whose colour is close to `c` with alpha above 200.
  static int CountInk(const codec::RgbaImage& image, int r, int g, int b) {
    int n = 0;
    for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
      const auto* p = &image.Pixels[i];
      // The differences are signed ints, so abs works both ways: for a wanted 255 a channel must
      // be above 215, for 0 below 40.
      if (p[3] > 200 && std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 &&
          std::abs(p[2] - b) < 40) {
        ++n;
      }
    }
    return n;
  }

  std::unique_ptr<TextRenderer> text;
  TextStyle style;
};

TEST_F(TextRendererTest, MeasuresBoldWiderAndWrapsIntoLines) {
  auto one = text->Measure("Hello", style);
  EXPECT_GT(one.X, 0);
  EXPECT_GT(one.Y, style.Size * 0.9f);
  EXPECT_GT(text->Measure("<b>Hello</b>", style).X, one.X);
  EXPECT_FLOAT_EQ(text->Measure("Hello\nHello", style).Y, 2 * one.Y);

  auto wide = text->Measure("one two one two", style);
  // The extra 1 keeps "one two" itself from being broken, so the text wraps once, into two lines.
  style.WrapWidth = text->Measure("one two", style).X + 1;
  auto wrapped = text->Measure("one two one two", style);
  EXPECT_FLOAT_EQ(wrapped.Y, 2 * one.Y);
  EXPECT_LT(wrapped.X, wide.X);
  EXPECT_LE(wrapped.X, style.WrapWidth);
}

TEST_F(TextRendererTest, RendersAtMeasuredSizeInTheTagColours) {
  style.TextColor = {0, 0, 0, 1};
  const char* rich = "AB <color=#ff0000>CD</color>";
  auto size = text->Measure(rich, style);
  auto image = text->Render(rich, style);
  ASSERT_TRUE(image);
  // Measured sizes may be fractional while an image has whole texels, so the image rounds up and
  // cuts nothing off.
  EXPECT_EQ(image->Width, static_cast<int>(std::ceil(size.X)));
  EXPECT_EQ(image->Height, static_cast<int>(std::ceil(size.Y)));
  EXPECT_GT(CountInk(*image, 255, 0, 0), 20);
  EXPECT_GT(CountInk(*image, 0, 0, 0), 20);
}

TEST_F(TextRendererTest, EmojiComeFromTheColourFontInsideScreenText) {
  style.TextColor = {0, 0, 0, 1};
  auto image = text->Render("\xF0\x9F\x8E\x81", style);  // wrapped gift
  ASSERT_TRUE(image);
  EXPECT_GT(image->Width, 10);
  int coloured = 0;
  for (std::size_t i = 0; i < image->Pixels.size(); i += 4) {
    const auto* p = &image->Pixels[i];
    // The text colour is black, whose channels do not differ at all; a spread above 80 can only
    // come from the glyph's own colours.
    if (p[3] > 200 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 80) ++coloured;
  }
  EXPECT_GT(coloured, 50);
}

// Emoji share one font at every size: a glyph set large first must not come back at
// that size (cut to the smaller box) when the same emoji is set small.
TEST_F(TextRendererTest, OneEmojiAtTwoSizesIsWholeAtBoth) {
  const char* gift = "\xF0\x9F\x8E\x81";
  // Alpha is every fourth byte, from index 3. Dividing by the area makes the shares at size 40 and
  // 120 comparable.
  auto inked = [](const codec::RgbaImage& image) {
    int n = 0;
    for (std::size_t i = 3; i < image.Pixels.size(); i += 4) n += image.Pixels[i] > 128;
    return static_cast<float>(n) / static_cast<float>(image.Width * image.Height);
  };
  style.Size = 40;
  auto small = text->Render(gift, style);
  ASSERT_TRUE(small);
  const float share = inked(*small);
  text->ReleaseCaches();
  style.Size = 120;
  auto large = text->Render(gift, style);
  ASSERT_TRUE(large);
  EXPECT_NEAR(inked(*large), share, 0.05f);
  // No ReleaseCaches before this third render, so a glyph kept from size 120 would show here.
  style.Size = 40;
  auto again = text->Render(gift, style);
  ASSERT_TRUE(again);
  EXPECT_NEAR(inked(*again), share, 0.02f);
  EXPECT_EQ(again->Pixels, small->Pixels);
}

TEST_F(TextRendererTest, EmptyTextIsOneTransparentTexel) {
  EXPECT_EQ(text->Measure("", style).X, 0);
  auto image = text->Render("", style);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width, 1);
  EXPECT_EQ(image->Pixels[3], 0);
}

}  // namespace
}  // namespace tinfold::platform::sdl
