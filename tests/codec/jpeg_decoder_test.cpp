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

// A damaged scan decodes as far as it goes when tolerated (the rest grey), and is an error
// when the image must decode whole; a whole file decodes the same either way.
TEST(JpegDecoder, DamagedScansAreToleratedOrRefusedAsAsked) {
  const auto jpeg = EncodeJpeg(QuadrantPixels(64, 64), 64, 64);
  std::size_t scan = 0;
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i;
  }
  ASSERT_GT(scan, 0u);
  const std::size_t middle = scan + (jpeg.size() - scan) / 2;
  auto endsEarly = jpeg;  // an end-of-image marker inside the scan
  endsEarly[middle] = 0xFF;
  endsEarly[middle + 1] = 0xD9;
  const struct {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
  } damaged[] = {
      {"cut halfway through the scan", {jpeg.begin(), jpeg.begin() + middle}},
      {"cut just after the scan header", {jpeg.begin(), jpeg.begin() + scan + 20}},
      {"end marker inside the scan", endsEarly},
  };
  for (const auto& d : damaged) {
    auto tolerated = DecodeJpeg(d.Bytes, RowOrder::BottomUp, ScanDamage::Tolerate);
    ASSERT_TRUE(tolerated) << d.Name << ": " << tolerated.error().Message;
    EXPECT_EQ(tolerated->Pixels.size(), 64u * 64 * 3) << d.Name;
    auto refused = DecodeJpeg(d.Bytes, RowOrder::BottomUp, ScanDamage::Refuse);
    ASSERT_FALSE(refused) << d.Name;
    EXPECT_TRUE(refused.error().Message.starts_with("JPEG: ")) << refused.error().Message;
  }
  auto whole = DecodeJpeg(jpeg, RowOrder::BottomUp, ScanDamage::Refuse);
  ASSERT_TRUE(whole) << whole.error().Message;
  EXPECT_EQ(whole->Pixels, DecodeJpeg(jpeg)->Pixels);
}

}  // namespace
}  // namespace tinfold::codec
