/*
 * Byte-exact checks of the RGB image operations: channel conversion, quarter turns, scaling,
 * thumbnails and palette numbering. Images hold three bytes a pixel with y = 0 as the bottom row.
 * Scale is held against a separate reference resampler; the thumbnail tests then build their
 * expected image by calling Scale and cutting a window out of it, so they pin the size and the
 * window and lean on the scaling test for the resampled values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "imageutil/texture_ext.hpp"
#include "reference.hpp"

namespace tinfold::imageutil {
namespace {

// Pixel (x, y) of an image whose rows run from the bottom up.
PackedColor At(const RgbImage& image, int x, int y) {
  const std::uint8_t* p = image.Pixels.data() + (static_cast<std::size_t>(y) * image.Width + x) * 3;
  return PackColor(p[0], p[1], p[2]);
}

// Every pixel distinct: R = x, G = y, B = x + y.
RgbImage Coordinates(int width, int height) {
  RgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.Pixels.push_back(static_cast<std::uint8_t>(x));
      image.Pixels.push_back(static_cast<std::uint8_t>(y));
      image.Pixels.push_back(static_cast<std::uint8_t>(x + y));
    }
  }
  return image;
}

// Copies a window whose corner (x0, y0) counts from the bottom left. Nothing is clamped here: the
// window has to lie inside the image, or the row pointers run past the buffer.
RgbImage Cut(const RgbImage& image, int x0, int y0, int width, int height) {
  RgbImage out{width, height, {}};
  for (int y = 0; y < height; ++y) {
    const auto* row =
        image.Pixels.data() + (static_cast<std::size_t>(y0 + y) * image.Width + x0) * 3;
    out.Pixels.insert(out.Pixels.end(), row, row + static_cast<std::size_t>(width) * 3);
  }
  return out;
}

// The last argument is the number of bytes per pixel. With 2, the first byte of each pair becomes
// the grey and the second is dropped. Spare input is accepted (2 × 1 × 1 uses two of the eight
// bytes), whereas 3 × 1 × 3 needs nine and gives the empty image, as does a pixel of five bytes.
TEST(TextureExtTest, ConvertDropsAlphaAndSpreadsGrey) {
  const std::vector<std::uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(TextureExt::Convert(rgba, 2, 1, 4), (RgbImage{2, 1, {1, 2, 3, 5, 6, 7}}));
  EXPECT_EQ(TextureExt::Convert(rgba, 2, 2, 2),
            (RgbImage{2, 2, {1, 1, 1, 3, 3, 3, 5, 5, 5, 7, 7, 7}}));
  EXPECT_EQ(TextureExt::Convert(rgba, 2, 1, 1), (RgbImage{2, 1, {1, 1, 1, 2, 2, 2}}));
  EXPECT_EQ(TextureExt::Convert(rgba, 3, 1, 3), (RgbImage{}));  // too few bytes
  EXPECT_EQ(TextureExt::Convert(rgba, 1, 1, 5), (RgbImage{}));
}

TEST(TextureExtTest, RotateMovesEveryPixelClockwise) {
  const RgbImage src = Coordinates(3, 2);
  struct Case {
    int Degrees;
    int Width, Height;
  };
  for (const Case c : {Case{90, 2, 3}, Case{180, 3, 2}, Case{270, 2, 3}}) {
    const RgbImage out = TextureExt::Rotate(src, c.Degrees);
    ASSERT_EQ(out.Width, c.Width);
    ASSERT_EQ(out.Height, c.Height);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        // With y pointing up, a clockwise quarter turn sends (x, y) to (y, width − 1 − x): the
        // top-right (2, 1) of the 3 × 2 source lands at (1, 0), the bottom right of the 2 × 3
        // result.
        int dx = c.Degrees == 90 ? y : c.Degrees == 180 ? 2 - x : 1 - y;
        int dy = c.Degrees == 90 ? 2 - x : c.Degrees == 180 ? 1 - y : x;
        EXPECT_EQ(At(out, dx, dy), At(src, x, y)) << c.Degrees << " " << x << "," << y;
      }
    }
  }
  // The bottom-left pixel goes to the top-left under a quarter turn clockwise.
  EXPECT_EQ(At(TextureExt::Rotate(src, 90), 0, 2), At(src, 0, 0));
  EXPECT_EQ(TextureExt::Rotate(TextureExt::Rotate(src, 90), 270), src);
}

// Equal data pointers show that the buffer is handed over, not copied, which depends on the caller
// moving the image in. An angle that is no multiple of a quarter turn, such as 45, changes
// nothing.
TEST(TextureExtTest, NothingToDoHandsBackTheInput) {
  RgbImage image = Coordinates(580, 380);
  for (int degrees : {0, 45}) {
    const std::uint8_t* data = image.Pixels.data();
    image = TextureExt::Rotate(std::move(image), degrees);
    EXPECT_EQ(image.Pixels.data(), data) << degrees;
  }
  const std::uint8_t* data = image.Pixels.data();
  image = TextureExt::Scale(std::move(image), 580, 380);
  EXPECT_EQ(image.Pixels.data(), data);
  // Same size as the thumbnail: returned whatever the anchor.
  image = TextureExt::Thumbnail(std::move(image), 580, 380, -5000, 99999);
  EXPECT_EQ(image.Pixels.data(), data);
  EXPECT_EQ(TextureExt::Thumbnail(image, 580, 380, 0, 0), Coordinates(580, 380));
}

TEST(TextureExtTest, ScaleUsesRatiosOverTheNewSize) {
  const RgbImage src{37, 23, reference::PhotoLike(37, 23, 5)};
  const RgbImage out = TextureExt::Scale(src, 50, 9);
  EXPECT_EQ(out.Width, 50);
  EXPECT_EQ(out.Height, 9);
  EXPECT_EQ(out.Pixels, reference::Bilinear(src.Pixels, 37, 23, 50, 9, 36.0f / 50, 22.0f / 9));
}

TEST(TextureExtTest, ThumbnailCutsAroundTheAnchor) {
  struct Case {
    int SrcWidth, SrcHeight, PivotX, PivotY;
    // Expected cover size and window corner. d is the larger of 580 / width and 380 / height, and
    // the corner is the anchor times d less half the thumbnail, clamped to the scaled image: for
    // 1000 × 500 at x = 500, 380 − 290 = 90.
    int ScaledWidth, ScaledHeight, X0, Y0;
  };
  const Case cases[] = {
      {1000, 500, 500, 250, 760, 380, 90, 0},   // d = 0.76
      {1000, 500, 990, 250, 760, 380, 180, 0},  // round(752.4 − 290) = 462, clamped
      {1000, 500, 0, 0, 760, 380, 0, 0},        // clamped below
      {128, 128, 64, 64, 580, 580, 0, 100},     // enlarged, d = 4.53125
  };
  for (const Case& c : cases) {
    const RgbImage src{c.SrcWidth, c.SrcHeight, reference::PhotoLike(c.SrcWidth, c.SrcHeight, 9)};
    const RgbImage scaled = TextureExt::Scale(src, c.ScaledWidth, c.ScaledHeight);
    EXPECT_EQ(TextureExt::Thumbnail(src, 580, 380, c.PivotX, c.PivotY),
              Cut(scaled, c.X0, c.Y0, 580, 380))
        << c.SrcWidth << "x" << c.SrcHeight << " at " << c.PivotX << "," << c.PivotY;
  }
}

TEST(TextureExtTest, ThumbnailOnlyCutsWhenTheCoverSizeIsTheInputSize) {
  // 580 × 600 to 580 × 380: d = 1 and the cover size is the input's, so no resampling
  // (resampling by 1 would blend neighbours).
  const RgbImage src = Coordinates(580, 600);
  // The anchor sits in the middle where it can: 300 − 190 = 110. At 590 the window would start at
  // 400, so it is clamped to 600 − 380 = 220.
  EXPECT_EQ(TextureExt::Thumbnail(src, 580, 380, 100, 300), Cut(src, 0, 110, 580, 380));
  EXPECT_EQ(TextureExt::Thumbnail(src, 580, 380, 100, 590), Cut(src, 0, 220, 580, 380));
}

TEST(TextureExtTest, ThumbnailRoundsHalvesToEven) {
  // 4 × 2 to 2 × 1: d = 0.5, x0 = round(0.5 × 3 − 1) = round(0.5) = 0, not 1.
  const RgbImage small = Coordinates(4, 2);
  EXPECT_EQ(TextureExt::Thumbnail(small, 2, 1, 3, 0),
            Cut(TextureExt::Scale(small, 2, 1), 0, 0, 2, 1));
  // 16 × 2 to 2 × 1: d = 0.5, scaled 8 × 1, x0 = round(0.5 × 7 − 1) = round(2.5) = 2, not 3.
  const RgbImage wide = Coordinates(16, 2);
  // x0 may run from 0 to 8 − 2 = 6 here, so the 2 comes from the rounding and not from the clamp.
  EXPECT_EQ(TextureExt::Thumbnail(wide, 2, 1, 7, 0),
            Cut(TextureExt::Scale(wide, 8, 1), 2, 0, 2, 1));
}

// The grey thumbnail is the red channel of the colour one, on every path of the cut:
// resampled, cut without resampling, and already of the thumbnail's size.
TEST(TextureExtTest, GreyThumbnailIsTheRedChannelOfTheThumbnail) {
  struct Case {
    int SrcWidth, SrcHeight, PivotX, PivotY;
  };
  const Case cases[] = {{1000, 500, 990, 250},
                        {128, 128, 64, 64},
                        {580, 600, 100, 300},
                        {580, 380, 7, 7},
                        {37, 23, 5, 20}};
  // Reused across the cases, so GreyThumbnail has to replace what the buffer held; appending would
  // fail from the second case on.
  std::vector<std::uint8_t> grey;
  for (const Case& c : cases) {
    RgbImage src{c.SrcWidth, c.SrcHeight, reference::PhotoLike(c.SrcWidth, c.SrcHeight, 3)};
    for (std::size_t i = 0; i < src.Pixels.size(); i += 3) {
      src.Pixels[i + 1] = src.Pixels[i + 2] = src.Pixels[i];
    }
    const RgbImage colour = TextureExt::Thumbnail(src, 580, 380, c.PivotX, c.PivotY);
    TextureExt::GreyThumbnail(src, 580, 380, c.PivotX, c.PivotY, grey);
    std::vector<std::uint8_t> red;
    for (std::size_t i = 0; i < colour.Pixels.size(); i += 3) red.push_back(colour.Pixels[i]);
    EXPECT_EQ(grey, red) << c.SrcWidth << "x" << c.SrcHeight;
  }
}

// Numbers go out in order of first appearance: the second 9, 9, 9 gets no number of its own, so 2,
// 2, 2 is number 2.
TEST(TextureExtTest, PaletteIxOfTheImage) {
  const RgbImage image{2, 2, {9, 9, 9, 1, 1, 1, 9, 9, 9, 2, 2, 2}};
  const ColorMap ix = TextureExt::PaletteIx(image);
  ASSERT_EQ(ix.size(), 3u);
  EXPECT_EQ(*ix.Find(0x090909), 0);
  EXPECT_EQ(*ix.Find(0x010101), 1);
  EXPECT_EQ(*ix.Find(0x020202), 2);
}

}  // namespace
}  // namespace tinfold::imageutil
