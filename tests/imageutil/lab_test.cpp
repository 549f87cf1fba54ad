#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "imageutil/lab.hpp"
#include "imageutil/nearest_color.hpp"
#include "reference.hpp"

namespace tinfold::imageutil {
namespace {

std::uint32_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

TEST(LabTest, WhiteAndBlack) {
  Lab white = Lab::FromRGB(0xFFFFFF);
  EXPECT_NEAR(white.L, 100.0f, 0.01f);
  EXPECT_NEAR(white.a, 0.0f, 0.01f);
  EXPECT_NEAR(white.b, 0.0f, 0.01f);
  Lab black = Lab::FromRGB(0x000000);
  EXPECT_NEAR(black.L, 0.0f, 1e-4f);
  EXPECT_NEAR(black.a, 0.0f, 1e-4f);
  EXPECT_NEAR(black.b, 0.0f, 1e-4f);
}

TEST(LabTest, KnownColours) {
  // Published L*a*b* values of the sRGB primaries (D65).
  Lab red = Lab::FromRGB(0xFF0000);
  EXPECT_NEAR(red.L, 53.24f, 0.05f);
  EXPECT_NEAR(red.a, 80.09f, 0.05f);
  EXPECT_NEAR(red.b, 67.20f, 0.05f);
  Lab blue = Lab::FromRGB(0x0000FF);
  EXPECT_NEAR(blue.L, 32.30f, 0.05f);
  EXPECT_NEAR(blue.a, 79.19f, 0.05f);
  EXPECT_NEAR(blue.b, -107.86f, 0.05f);
}

TEST(LabTest, TablesGiveTheSameBitsAsTheFormula) {
  // Every grey and a lattice through the cube: the linear table must not change a bit.
  for (int c = 0; c < 256; ++c) {
    for (PackedColor rgb : {PackColor(c, c, c), PackColor(c, 255 - c, (c * 7) % 256),
                            PackColor((c * 13) % 256, c, 0)}) {
      Lab fast = Lab::FromRGB(rgb);
      Lab slow = reference::FromRGB(rgb);
      ASSERT_EQ(Bits(fast.L), Bits(slow.L)) << std::hex << rgb;
      ASSERT_EQ(Bits(fast.a), Bits(slow.a)) << std::hex << rgb;
      ASSERT_EQ(Bits(fast.b), Bits(slow.b)) << std::hex << rgb;
    }
  }
}

TEST(LabTest, ToRGBComesBackCloseToTheColour) {
  // The inverse scales by 256, not 255, so a round trip lands within a few steps.
  for (PackedColor rgb : {0x000000, 0x808080, 0xFF0000, 0x12AB34, 0x7F3FCC}) {
    PackedColor back = Lab::FromRGB(rgb).ToRGB();
    EXPECT_NEAR(RedOf(back), RedOf(rgb), 2) << std::hex << rgb;
    EXPECT_NEAR(GreenOf(back), GreenOf(rgb), 2) << std::hex << rgb;
    EXPECT_NEAR(BlueOf(back), BlueOf(rgb), 2) << std::hex << rgb;
  }
  EXPECT_EQ(Lab(100, 0, 0).ToRGB(), 0xFFFFFF);  // clamps v′ ≥ 1 to 255
  EXPECT_EQ(Lab(0, 0, 0).ToRGB(), 0x000000);
}

TEST(LabTest, Operators) {
  Lab x(1, 2, 3);
  EXPECT_EQ(x + Lab(1, 1, 1), Lab(2, 3, 4));
  EXPECT_EQ(x * 2.0f, Lab(2, 4, 6));
  EXPECT_EQ(x / 2.0f, Lab(0.5f, 1, 1.5f));
}

TEST(NearestColorTest, EqualDistancesGoToTheEarlierEntry) {
  // The search runs several entries at a time; two equally near entries, in the same or in
  // different lanes and rounds, must still give the earlier one.
  for (auto [first, second] : {std::pair{0, 1}, {2, 6}, {3, 11}, {9, 4}, {12, 5}, {16, 15}}) {
    std::vector<PackedColor> palette;
    for (int k = 0; k < 17; ++k) palette.push_back(PackColor(0, 0, 20 + 10 * k));
    palette[first] = 0x818181;
    palette[second] = 0x818181;
    EXPECT_EQ(NearestColor(palette).Find(0x808080), std::min(first, second))
        << first << " " << second;
  }
  EXPECT_EQ(NearestColor({0x000000}).Find(0xFFFFFF), 0);
}

}  // namespace
}  // namespace tinfold::imageutil
