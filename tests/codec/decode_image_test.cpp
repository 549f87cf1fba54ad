/*
 * Checks that the image format is told from the leading bytes alone and that DecodeImage uses it
 * to choose between the PNG and JPEG decoders, with an error for anything else.
 */
#include "codec/decode_image.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/jpeg_fixture.hpp"
#include "codec/png_encoder.hpp"

namespace tinfold::codec {
namespace {

// A literal passed here becomes a string up to its first zero byte, so test data must not contain
// one.
std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(DecodeImage, SniffsTheFormatFromTheFirstBytes) {
  EXPECT_EQ(SniffImageFormat(Bytes("\x89PNG\r\n\x1a\n")), ImageFormat::Png);
  // Six of the eight signature bytes.
  EXPECT_EQ(SniffImageFormat(Bytes("\x89PNG\r\n")), ImageFormat::Unknown);  // too short
  EXPECT_EQ(SniffImageFormat(Bytes("\xFF\xD8\xFF\xE0")), ImageFormat::Jpeg);
  EXPECT_EQ(SniffImageFormat(Bytes("\xFF\xD8")), ImageFormat::Unknown);
  EXPECT_EQ(SniffImageFormat(Bytes("GIF89a")), ImageFormat::Unknown);
  EXPECT_EQ(SniffImageFormat({}), ImageFormat::Unknown);
}

TEST(DecodeImage, PicksTheCodecByContent) {
  imageutil::RgbImage image{2, 1, {1, 2, 3, 4, 5, 6}};
  auto png = EncodePng(image);
  ASSERT_TRUE(png);
  auto fromPng = DecodeImage(*png);
  ASSERT_TRUE(fromPng);
  // PNG is lossless, so the pixels must come back exactly; for the lossy JPEG below only the size
  // is compared.
  EXPECT_EQ(*fromPng, image);

  auto jpeg = testing::EncodeJpeg(testing::QuadrantPixels(8, 6), 8, 6);
  auto fromJpeg = DecodeImage(jpeg);
  ASSERT_TRUE(fromJpeg) << fromJpeg.error().Message;
  EXPECT_EQ(fromJpeg->Width, 8);
  EXPECT_EQ(fromJpeg->Height, 6);

  auto neither = DecodeImage(Bytes("GIF89a........"));
  ASSERT_FALSE(neither);
  EXPECT_EQ(neither.error().Message, "not a PNG or JPEG image");
}

}  // namespace
}  // namespace tinfold::codec
