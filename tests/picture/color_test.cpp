#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "picture/color.hpp"

namespace tinfold::picture {
namespace {

TEST(PaletteColor, BytesReadAsCOver255AndComeBackUnchanged) {
  const PaletteColor c = ToColor(ByteColor{255, 128, 0});
  EXPECT_EQ(c.R, 1.0f);
  EXPECT_EQ(c.G, 128.0f / 255.0f);
  EXPECT_NEAR(c.G, 0.50196f, 1e-5f);
  EXPECT_EQ(c.B, 0.0f);
  EXPECT_EQ(c.A, 1.0f);
  // All 256 values make the round trip, so loading and storing a colour cannot drift.
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(ChannelToByte(ByteToChannel(byte)), byte) << b;
  }
}

TEST(PaletteColor, ChannelToByteClampsAndRoundsHalvesToEven) {
  struct Case {
    float Value;
    int Byte;
  };
  // (k + 0.5) / 255 multiplies back to exactly k + 0.5 for these k.
  const Case cases[] = {
      {0.5f / 255.0f, 0},
      {1.5f / 255.0f, 2},
      {2.5f / 255.0f, 2},
      {3.5f / 255.0f, 4},
      {-0.25f, 0},
      {1.75f, 255},
      {std::numeric_limits<float>::infinity(), 255},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. Values out of range are clamped,
  // and NaN gives 0.
  for (const auto& c : cases) EXPECT_EQ(ChannelToByte(c.Value), c.Byte) << c.Value;
}

TEST(PaletteColor, GrayscaleIsSinglePrecisionInTheGivenOrder) {
  struct Case {
    ByteColor In;
    int Grey;
  };
  // Blue alone at 250 gives 28.5, a weight of 0.114. Near a half the last bit of the sum decides,
  // so changing the precision or the order of the additions can change the grey.
  const Case cases[] = {
      {{0, 0, 250}, 28},   // exactly 28.5: halves go to even
      {{0, 4, 168}, 22},   // exactly 21.5
      {{0, 84, 28}, 53},   // 52.5000038 in float; 52.5 in double would give 52
      {{0, 80, 110}, 60},  // 59.5 in float; just below in double
      {{255, 255, 255}, 255}, {{0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Grayscale(c.In), c.Grey) << int(c.In.R) << "," << int(c.In.G) << "," << int(c.In.B);
  }
}

// The contrast ratio worked out here on its own, from the sRGB definition.
double Contrast(const PaletteColor& a, const PaletteColor& b) {
  auto luminance = [](const PaletteColor& c) {
    auto linear = [](float v) {
      return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.R) + 0.7152 * linear(c.G) + 0.0722 * linear(c.B);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(NumberInk, ReadsAtFourAndAHalfToOneOnEveryColour) {
  // Swatches a luminance threshold between two greys failed on (slate, mid blue, orange)
  // beside the extremes: the soft grey, white or, in between, black.
  struct Case {
    PaletteColor Swatch;
    float Ink;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, 0.2f},          {{0, 0, 0, 1}, 1.0f},          {{0.44f, 0.5f, 0.56f, 1}, 0},
      {{0.3f, 0.3f, 0.3f, 1}, 1.0f}, {{0.2f, 0.4f, 0.9f, 1}, 1.0f}, {{0.95f, 0.55f, 0.1f, 1}, 0.2f},
  };
  for (const auto& c : cases) {
    const auto ink = NumberInk(c.Swatch);
    EXPECT_FLOAT_EQ(ink.R, c.Ink) << c.Swatch.R << " " << c.Swatch.G << " " << c.Swatch.B;
    EXPECT_EQ(ink.R, ink.G);
    EXPECT_EQ(ink.R, ink.B);
  }
  EXPECT_NEAR(ContrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0, 1e-9);

  // Every colour a palette can hold, at 1/17 steps of each channel.
  for (int r = 0; r <= 17; ++r) {
    for (int g = 0; g <= 17; ++g) {
      for (int b = 0; b <= 17; ++b) {
        const PaletteColor swatch{static_cast<float>(r) / 17, static_cast<float>(g) / 17,
                                  static_cast<float>(b) / 17, 1};
        ASSERT_GE(Contrast(NumberInk(swatch), swatch), 4.5) << r << " " << g << " " << b;
      }
    }
  }
}

}  // namespace
}  // namespace tinfold::picture
