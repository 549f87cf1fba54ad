#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/hud_format.hpp"

namespace tinfold::game {
namespace {

TEST(HudFormatTest, TimeCountsAndTheDayPartOnly) {
  EXPECT_EQ(HudFormat::Time(3725), "01:02:05");
  EXPECT_EQ(HudFormat::Time(0), "00:00:00");
  EXPECT_EQ(HudFormat::Time(25 * 3600), "01:00:00");
}

TEST(HudFormatTest, PaintInfoGroupsByTheCulture) {
  EXPECT_EQ(HudFormat::PaintInfo(1234567, 2000000), "1,234,567/2,000,000");
  EXPECT_EQ(HudFormat::PaintInfo(999, 1000, {",", "."}), "999/1.000");
}

TEST(HudFormatTest, LevelBadgeTextColourAndProgressBar) {
  EXPECT_EQ(HudFormat::LevelBadge(-1), 0);
  EXPECT_EQ(HudFormat::LevelBadge(3), 3);
  EXPECT_FLOAT_EQ(HudFormat::PaintTextLeft(-1), 8.0f);
  EXPECT_FLOAT_EQ(HudFormat::PaintTextLeft(2), 220.0f);
  EXPECT_FLOAT_EQ(HudFormat::ProgressRightInset(25, 100, 400), 300.0f);
}

double Luminance(float r, float g, float b) {
  auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(const picture::PaletteColor& a, const picture::PaletteColor& b) {
  const double la = Luminance(a.R, a.G, a.B);
  const double lb = Luminance(b.R, b.G, b.B);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(HudFormatTest, NumberInkReadsOnEveryColour) {
  // Swatches the old luminance threshold failed on (slate, mid blue, orange) beside the
  // extremes; the ink is the soft grey, white or, in between, black.
  struct Case {
    picture::PaletteColor Swatch;
    float Ink;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, 0.2f},          {{0, 0, 0, 1}, 1.0f},          {{0.44f, 0.5f, 0.56f, 1}, 0},
      {{0.3f, 0.3f, 0.3f, 1}, 1.0f}, {{0.2f, 0.4f, 0.9f, 1}, 1.0f}, {{0.95f, 0.55f, 0.1f, 1}, 0.2f},
  };
  for (const auto& c : cases) {
    const auto ink = HudFormat::TextColor(c.Swatch);
    EXPECT_FLOAT_EQ(ink.R, c.Ink) << c.Swatch.R << " " << c.Swatch.G << " " << c.Swatch.B;
    EXPECT_EQ(ink.R, ink.G);
    EXPECT_EQ(ink.R, ink.B);
  }
  EXPECT_FLOAT_EQ(HudFormat::TextColor({1, 1, 1, 0.5f}).A, 0.5f);

  // Every colour a palette can hold, at 1/17 steps of each channel.
  for (int r = 0; r <= 17; ++r) {
    for (int g = 0; g <= 17; ++g) {
      for (int b = 0; b <= 17; ++b) {
        const picture::PaletteColor swatch{static_cast<float>(r) / 17, static_cast<float>(g) / 17,
                                           static_cast<float>(b) / 17, 1};
        ASSERT_GE(Contrast(HudFormat::TextColor(swatch), swatch), 4.5) << r << " " << g << " " << b;
      }
    }
  }
}

}  // namespace
}  // namespace tinfold::game
