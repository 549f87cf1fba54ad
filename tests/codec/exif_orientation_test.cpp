#include "codec/exif_orientation.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "codec/jpeg_decoder.hpp"
#include "codec/jpeg_fixture.hpp"

namespace tinfold::codec {
namespace {

// An APP1 "Exif" segment with one IFD0 entry, Orientation (0x0112, SHORT, 1 value),
// in Intel ("II") or Motorola ("MM") byte order.
std::vector<std::uint8_t> ExifSegment(int orientation, bool bigEndian) {
  std::vector<std::uint8_t> tiff;
  auto u16 = [&](int v) {
    if (bigEndian) {
      tiff.insert(tiff.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
    } else {
      tiff.insert(tiff.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    }
  };
  auto u32 = [&](std::uint32_t v) {
    if (bigEndian) {
      u16(int(v >> 16));
      u16(int(v & 0xFFFF));
    } else {
      u16(int(v & 0xFFFF));
      u16(int(v >> 16));
    }
  };
  tiff.insert(tiff.end(),
              {std::uint8_t(bigEndian ? 'M' : 'I'), std::uint8_t(bigEndian ? 'M' : 'I')});
  u16(42);
  u32(8);  // IFD0 follows the header
  u16(1);  // one entry
  u16(0x0112);
  u16(3);  // SHORT
  u32(1);
  u16(orientation);
  u16(0);  // value padding to four bytes
  u32(0);  // no next IFD
  std::vector<std::uint8_t> segment = {0xFF, 0xE1};
  std::size_t length = 2 + 6 + tiff.size();
  segment.insert(segment.end(), {std::uint8_t(length >> 8), std::uint8_t(length)});
  segment.insert(segment.end(), {'E', 'x', 'i', 'f', 0, 0});
  segment.insert(segment.end(), tiff.begin(), tiff.end());
  return segment;
}

std::vector<std::uint8_t> JpegWithExif(int orientation, bool bigEndian) {
  auto jpeg = testing::EncodeJpeg(testing::QuadrantPixels(16, 8), 16, 8);
  auto segment = ExifSegment(orientation, bigEndian);
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());  // right after SOI
  return jpeg;
}

TEST(ExifOrientation, ReadsTheTagInBothByteOrders) {
  for (bool bigEndian : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      EXPECT_EQ(ReadExifOrientation(JpegWithExif(orientation, bigEndian)), orientation)
          << (bigEndian ? "MM " : "II ") << orientation;
    }
  }
  // The segment does not get in the decoder's way.
  EXPECT_TRUE(DecodeJpeg(JpegWithExif(6, false)));
}

TEST(ExifOrientation, DefaultsToOne) {
  EXPECT_EQ(ReadExifOrientation(testing::EncodeJpeg(testing::QuadrantPixels(8, 8), 8, 8)), 1);
  EXPECT_EQ(ReadExifOrientation(JpegWithExif(0, false)), 1);
  EXPECT_EQ(ReadExifOrientation(JpegWithExif(9, true)), 1);
  EXPECT_EQ(ReadExifOrientation({}), 1);
  std::vector<std::uint8_t> garbage(64, 0xFF);
  EXPECT_EQ(ReadExifOrientation(garbage), 1);
}

TEST(ExifOrientation, TurnsOnlyTheUnmirroredRotations) {
  const int expected[9] = {0, 0, 0, 180, 0, 0, 90, 0, 270};
  for (int orientation = 0; orientation <= 8; ++orientation) {
    EXPECT_EQ(RotationForOrientation(orientation), expected[orientation]) << orientation;
  }
}

}  // namespace
}  // namespace tinfold::codec
