/*
 * Builds small JPEGs with an Exif orientation in either byte order and checks that the value is
 * read back, that missing or unusable data gives 1, and that an orientation maps to the right
 * rotation.
 */
#include "codec/exif_orientation.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "codec/jpeg_decoder.hpp"
#include "codec/jpeg_fixture.hpp"

namespace tinfold::codec {
namespace {

std::vector<std::uint8_t> JpegWithExif(int orientation, bool bigEndian) {
  return testing::JpegWithExif(testing::QuadrantPixels(16, 8), 16, 8, orientation, bigEndian);
}

TEST(ExifOrientation, ReadsTheTagInBothByteOrders) {
  for (bool bigEndian : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      // MM and II are the TIFF marks for big-endian and little-endian data.
      EXPECT_EQ(ReadExifOrientation(JpegWithExif(orientation, bigEndian)), orientation)
          << (bigEndian ? "MM " : "II ") << orientation;
    }
  }
  // The segment does not get in the decoder's way.
  EXPECT_TRUE(DecodeJpeg(JpegWithExif(6, false)));
}

TEST(ExifOrientation, DefaultsToOne) {
  EXPECT_EQ(ReadExifOrientation(testing::EncodeJpeg(testing::QuadrantPixels(8, 8), 8, 8)), 1);
  // 0 and 9 lie just outside the valid range of 1 to 8.
  EXPECT_EQ(ReadExifOrientation(JpegWithExif(0, false)), 1);
  EXPECT_EQ(ReadExifOrientation(JpegWithExif(9, true)), 1);
  EXPECT_EQ(ReadExifOrientation({}), 1);
  std::vector<std::uint8_t> garbage(64, 0xFF);
  EXPECT_EQ(ReadExifOrientation(garbage), 1);
}

TEST(ExifOrientation, TurnsOnlyTheUnmirroredRotations) {
  // Indexed by orientation: 3, 6 and 8 are pure rotations. The mirrored 2, 4, 5 and 7 give 0, as
  // do the upright 1 and the invalid 0.
  const int expected[9] = {0, 0, 0, 180, 0, 0, 90, 0, 270};
  for (int orientation = 0; orientation <= 8; ++orientation) {
    EXPECT_EQ(RotationForOrientation(orientation), expected[orientation]) << orientation;
  }
}

}  // namespace
}  // namespace tinfold::codec
