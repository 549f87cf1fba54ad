/*
 * Checks JPEG decoding against pictures made on the spot: QuadrantPixels paints four flat colours,
 * EncodeJpeg compresses them, and the decoded buffer is read back pixel by pixel through At. JPEG
 * is lossy, so colours go through ExpectNear, while sizes and two decodes of the same bytes are
 * compared exactly. Further tests cover the choice of scale factor, reduced-size decoding, and
 * input that is cut short or is no JPEG at all.
 */
#include "codec/jpeg_decoder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "codec/jpeg_fixture.hpp"

namespace tinfold::codec {
namespace {

using testing::EncodeJpeg;
using testing::QuadrantPixels;

// Pixel (x, y) of an RGB buffer with rows counted from the bottom.
std::array<int, 3> At(const imageutil::RgbImage& image, int x, int y) {
  const std::uint8_t* p = &image.Pixels[(std::size_t(y) * image.Width + x) * 3];
  return {p[0], p[1], p[2]};
}

void ExpectNear(std::array<int, 3> actual, std::array<int, 3> expected, const char* where) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 6) << where << " channel " << c;
}

TEST(JpegDecoder, DecodesWithRowsFromTheBottomUp) {
  // The quadrants meet at x = 16 and y = 8, on borders of JPEG's 8 × 8 blocks, so each block holds
  // one flat colour and stays within ExpectNear's tolerance.
  auto jpeg = EncodeJpeg(QuadrantPixels(32, 16), 32, 16);
  ASSERT_FALSE(jpeg.empty());
  auto image = DecodeJpeg(jpeg);
  ASSERT_TRUE(image) << image.error().Message;
  EXPECT_EQ(image->Width, 32);
  EXPECT_EQ(image->Height, 16);
  ASSERT_EQ(image->Pixels.size(), 32u * 16 * 3);
  // Row 0 is the bottom of the picture: blue on the left, white on the right.
  ExpectNear(At(*image, 2, 1), {0, 0, 255}, "bottom left");
  ExpectNear(At(*image, 29, 1), {255, 255, 255}, "bottom right");
  ExpectNear(At(*image, 2, 14), {255, 0, 0}, "top left");
  ExpectNear(At(*image, 29, 14), {0, 255, 0}, "top right");

  auto topDown = DecodeJpeg(jpeg, RowOrder::TopDown);
  ASSERT_TRUE(topDown);
  // The same pixels, rows reversed.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) ASSERT_EQ(At(*topDown, x, y), At(*image, x, 15 - y));
  }
}

TEST(JpegDecoder, ReadsTheSizeFromTheHeader) {
  // Taller than wide, so swapped dimensions would show.
  auto jpeg = EncodeJpeg(QuadrantPixels(24, 40), 24, 40);
  auto info = ReadJpegInfo(jpeg);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Width, 24);
  EXPECT_EQ(info->Height, 40);
}

TEST(JpegDecoder, ChoosesTheSmallestScaleThatStillCovers) {
  struct Case {
    int Width, Height, MinWidth, MinHeight;
    ScaleFactor Expected;
  };
  // Both sides have to reach their minimum: for 1100 × 1100, 1/4 gives 1000 × 750 and falls short,
  // so 3/8 is expected.
  for (const Case& c : {
           Case{4000, 3000, 256, 256, {1, 8}},    // 500 × 375
           Case{4000, 3000, 600, 600, {1, 4}},    // 1/8 gives 375 rows, too few
           Case{4000, 3000, 1100, 1100, {3, 8}},  // 1500 × 1125
           Case{4000, 3000, 4000, 3000, {1, 1}},
           Case{100, 100, 200, 200, {1, 1}},    // never enlarged
           Case{3001, 3001, 376, 376, {1, 8}},  // sizes round up: 3001 / 8 → 376
       }) {
    EXPECT_EQ(ChooseJpegScale(c.Width, c.Height, c.MinWidth, c.MinHeight), c.Expected)
        << c.Width << "x" << c.Height << " at least " << c.MinWidth << "x" << c.MinHeight;
  }
}

TEST(JpegDecoder, ScaledDecodingKeepsAtLeastTheRequestedSize) {
  auto jpeg = EncodeJpeg(QuadrantPixels(64, 48), 64, 48);
  auto image = DecodeJpegAtLeast(jpeg, 16, 10);
  ASSERT_TRUE(image) << image.error().Message;
  // 1/8 would give 8 × 6, below the requested 16 × 10.
  EXPECT_EQ(image->Width, 16);  // 1/4
  EXPECT_EQ(image->Height, 12);
  ASSERT_EQ(image->Pixels.size(), 16u * 12 * 3);
  ExpectNear(At(*image, 1, 1), {0, 0, 255}, "bottom left");
  ExpectNear(At(*image, 14, 10), {0, 255, 0}, "top right");
}

TEST(JpegDecoder, BrokenHeadersFail) {
  auto jpeg = EncodeJpeg(QuadrantPixels(32, 16), 32, 16);
  // In order: no bytes, a bare start marker, a real file cut before its scan, and bytes without a
  // start marker.
  std::vector<std::vector<std::uint8_t>> broken = {
      {},
      {0xFF, 0xD8, 0xFF},
      std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 40),
      std::vector<std::uint8_t>(200, 0x42),
  };
  for (const auto& bytes : broken) {
    auto image = DecodeJpeg(bytes);
    ASSERT_FALSE(image) << bytes.size() << " bytes";
    EXPECT_TRUE(image.error().Message.starts_with("JPEG: ")) << image.error().Message;
    EXPECT_FALSE(ReadJpegInfo(bytes));
  }
}

TEST(JpegDecoder, DataEndingInsideTheScanStillDecodes) {
  auto jpeg = EncodeJpeg(QuadrantPixels(64, 64), 64, 64);
  // Cut halfway through the entropy-coded data after the start-of-scan marker.
  std::size_t scan = 0;
  // Entropy-coded data puts a 0x00 after each 0xFF byte, so FF DA cannot turn up inside it and the
  // last match is the scan's marker; 0 means none was found.
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i;
  }
  ASSERT_GT(scan, 0u);
  jpeg.resize(scan + (jpeg.size() - scan) / 2);
  auto image = DecodeJpeg(jpeg);
  ASSERT_TRUE(image) << image.error().Message;
  // Pixels after the cut are not compared, only the full buffer size.
  EXPECT_EQ(image->Pixels.size(), 64u * 64 * 3);
}

}  // namespace
}  // namespace tinfold::codec
