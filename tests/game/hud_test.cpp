/*
 * Checks how HudFormat turns game numbers into display text, badge values, layout offsets and ink
 * colours, using fixed inputs and no shared state.
 */
#include <gtest/gtest.h>

#include "game/hud_format.hpp"

namespace tinfold::game {
namespace {

TEST(HudFormatTest, TimeCountsAndTheDayPartOnly) {
  EXPECT_EQ(HudFormat::Time(3725), "01:02:05");
  EXPECT_EQ(HudFormat::Time(0), "00:00:00");
  // 25 hours lose one whole day, leaving 1 hour.
  EXPECT_EQ(HudFormat::Time(25 * 3600), "01:00:00");
}

TEST(HudFormatTest, PaintInfoGroupsByTheCulture) {
  EXPECT_EQ(HudFormat::PaintInfo(1234567, 2000000), "1,234,567/2,000,000");
  // The pair's second string separates the thousands; 999 is too short to need it.
  EXPECT_EQ(HudFormat::PaintInfo(999, 1000, {",", "."}), "999/1.000");
}

TEST(HudFormatTest, LevelBadgeTextColourAndProgressBar) {
  EXPECT_EQ(HudFormat::LevelBadge(-1), 0);
  EXPECT_EQ(HudFormat::LevelBadge(3), 3);
  EXPECT_FLOAT_EQ(HudFormat::PaintTextLeft(-1), 8.0f);
  EXPECT_FLOAT_EQ(HudFormat::PaintTextLeft(2), 220.0f);
  // A quarter of 400 is filled, so 300 remains.
  EXPECT_FLOAT_EQ(HudFormat::ProgressRightInset(25, 100, 400), 300.0f);
}

TEST(HudFormatTest, NumberInkOnAColourTheOldThresholdFailed) {
  // Slate: grey 0.8 gave 2.6 : 1 on it; the ink is black now.
  EXPECT_EQ(HudFormat::TextColor({0.44f, 0.5f, 0.56f, 1}), (picture::PaletteColor{0, 0, 0, 1}));
  // The ink keeps the alpha of the colour passed in.
  EXPECT_FLOAT_EQ(HudFormat::TextColor({1, 1, 1, 0.5f}).A, 0.5f);
}

}  // namespace
}  // namespace tinfold::game
