#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "imageutil/image_util.hpp"
#include "imageutil/texture_ext.hpp"
#include "reference.hpp"

namespace tinfold::imageutil {
namespace {

// Red = 10 x + 40 y, green and blue 0, for hand-checked samples.
std::vector<std::uint8_t> Ramp(int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 3, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      out[(static_cast<std::size_t>(y) * width + x) * 3] =
          static_cast<std::uint8_t>(10 * x + 40 * y);
    }
  }
  return out;
}

TEST(ScaleTest, HalfOfFourByFourSamplesWithRatiosOneAndAHalf) {
  const std::vector<std::uint8_t> out = ImageUtil::Scale(Ramp(4, 4), 4, 4, 0.5f);
  // (0,0) → A; (1,0) → between x 1 and 2; (0,1) → between y 1 and 2; (1,1) → all four.
  const std::vector<std::uint8_t> expected = {0, 0, 0, 15, 0, 0, 60, 0, 0, 75, 0, 0};
  EXPECT_EQ(out, expected);
}

TEST(ScaleTest, SizeIsTheFloorOfTheSinglePrecisionProduct) {
  // 3 × 0.3 is 0.90000004 in single precision: no rows, so an empty buffer.
  EXPECT_TRUE(ImageUtil::Scale(Ramp(100, 3), 100, 3, 0.3f).empty());
  EXPECT_EQ(ImageUtil::ScaledSize(100, 0.3f), 30);
  // The import of a 4000 × 3000 photo at 128² cells: 147 × 110.
  const float x = std::sqrt(16384.0f / (4000.0f * 3000.0f));
  EXPECT_EQ(ImageUtil::ScaledSize(4000, x), 147);
  EXPECT_EQ(ImageUtil::ScaledSize(3000, x), 110);
  EXPECT_EQ(ImageUtil::ScaledSize(5, -1.0f), 0);
  RgbImage image{10, 10, Ramp(10, 10)};
  RgbImage scaled = ImageUtil::Scale(image, 0.25f);
  EXPECT_EQ(scaled.Width, 2);
  EXPECT_EQ(scaled.Height, 2);
  EXPECT_EQ(scaled.Pixels.size(), 12u);
}

TEST(ScaleTest, FactorOneStillResamples) {
  // Ratios 3 / 4: the result is a blend, not a copy.
  const std::vector<std::uint8_t> src = Ramp(4, 4);
  const std::vector<std::uint8_t> out = ImageUtil::Scale(src, 4, 4, 1.0f);
  EXPECT_NE(out, src);
  EXPECT_EQ(out, reference::Bilinear(src, 4, 4, 4, 4, 0.75f, 0.75f));
}

TEST(ScaleTest, MatchesThePlainRuleByteForByte) {
  struct Case {
    int Width, Height;
    float Scale;
  };
  // Includes sources one pixel wide or high (ratio 0: the neighbours past the edge have
  // weight 0 and must not be read; the buffers are exactly sized for the sanitizers).
  const Case cases[] = {{37, 23, 0.5f},     {64, 48, 1.0f},       {10, 7, 2.5f},
                        {1, 9, 0.7f},       {9, 1, 3.0f},         {1, 1, 4.0f},
                        {440, 330, 0.731f}, {256, 256, 1.71875f}, {3, 2, 1.9f}};
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> src = reference::PhotoLike(c.Width, c.Height, 3);
    const int w = ImageUtil::ScaledSize(c.Width, c.Scale);
    const int h = ImageUtil::ScaledSize(c.Height, c.Scale);
    const float xr = static_cast<float>(c.Width - 1) / static_cast<float>(w);
    const float yr = static_cast<float>(c.Height - 1) / static_cast<float>(h);
    EXPECT_EQ(ImageUtil::Scale(src, c.Width, c.Height, c.Scale),
              reference::Bilinear(src, c.Width, c.Height, w, h, xr, yr))
        << c.Width << "x" << c.Height << " by " << c.Scale;
  }
}

// Scaling a stored image through a turned grid must give the bytes of scaling the turned
// copy: the import scales photos that way and keeps no turned copy.
TEST(ScaleTest, ATurnedGridScalesLikeTheTurnedCopy) {
  struct Case {
    int Width, Height;
    float Scale;
  };
  const Case cases[] = {{37, 23, 0.5f}, {23, 37, 1.7f}, {1, 9, 0.7f}, {9, 1, 3.0f}, {2, 3, 1.0f}};
  for (const Case& c : cases) {
    const RgbImage stored{c.Width, c.Height, reference::PhotoLike(c.Width, c.Height, 5)};
    for (int rotate : {0, 90, 180, 270, 45}) {
      const auto grid = PixelGrid::Turned(stored.Pixels.data(), c.Width, c.Height, rotate);
      EXPECT_EQ(ImageUtil::Scale(grid, c.Scale),
                ImageUtil::Scale(TextureExt::Rotate(stored, rotate), c.Scale))
          << c.Width << "x" << c.Height << " turned " << rotate << " by " << c.Scale;
    }
  }
}

TEST(ScaleTest, ShortBufferGivesEmptyResult) {
  std::vector<std::uint8_t> src = Ramp(4, 4);
  src.pop_back();
  EXPECT_TRUE(ImageUtil::Scale(src, 4, 4, 0.5f).empty());
}

}  // namespace
}  // namespace tinfold::imageutil
