#include <gtest/gtest.h>

#include "game/hud_buttons.hpp"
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
  EXPECT_FLOAT_EQ(HudFormat::TextColor({1, 1, 1, 0.5f}).R, 0.2f);
  EXPECT_FLOAT_EQ(HudFormat::TextColor({1, 1, 1, 0.5f}).A, 0.5f);
  EXPECT_FLOAT_EQ(HudFormat::TextColor({0.3f, 0.3f, 0.3f, 1}).R, 0.8f);
  EXPECT_FLOAT_EQ(HudFormat::ProgressRightInset(25, 100, 400), 300.0f);
}

TEST(NumbersTest, OneButtonPerColourWithContrastingTextHiddenWhenDone) {
  Numbers numbers;
  numbers.Init({{1, 1, 0, 1}, {0.1f, 0.1f, 0.4f, 1}, {0.5f, 0.5f, 0.5f, 1}});
  ASSERT_EQ(numbers.Buttons().size(), 3u);
  EXPECT_EQ(numbers.Buttons()[1].Text, "2");
  EXPECT_FLOAT_EQ(numbers.Buttons()[0].TextColor.R, 0.2f);
  EXPECT_FLOAT_EQ(numbers.Buttons()[1].TextColor.R, 0.8f);
  numbers.HideNumbers({0, 2, 7});
  EXPECT_FALSE(numbers.Buttons()[0].Visible);
  EXPECT_TRUE(numbers.Buttons()[1].Visible);
  EXPECT_FALSE(numbers.Buttons()[2].Visible);
}

TEST(GiftButtonsTest, RiseShowsTheIncreaseAndAnimatesOnlyOnShow) {
  GiftButtons gifts;
  gifts.Init({150, 0, 0, 1});
  EXPECT_TRUE(gifts.Buttons()[0].Enabled);
  EXPECT_EQ(gifts.Buttons()[0].Number, "150");
  EXPECT_FALSE(gifts.Buttons()[0].Increase.has_value());
  EXPECT_FALSE(gifts.Buttons()[1].Enabled);
  EXPECT_FALSE(gifts.Buttons()[1].BadgeVisible);
  EXPECT_TRUE(gifts.Buttons()[3].Enabled);
  gifts.Show({160, 1500, 0, 0});
  EXPECT_EQ(gifts.Buttons()[0].Increase, "10");
  EXPECT_EQ(gifts.Buttons()[0].Animations, 1);
  EXPECT_EQ(gifts.Buttons()[1].Number, "1.50K");
  EXPECT_FALSE(gifts.Buttons()[3].Enabled);
  gifts.Show({0, 1500, 0, 0});
  EXPECT_FALSE(gifts.Buttons()[0].BadgeVisible);
  EXPECT_EQ(gifts.Buttons()[1].Animations, 1);  // no rise, no animation
}

}  // namespace
}  // namespace tinfold::game
