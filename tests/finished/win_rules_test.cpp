/*
 * Checks the win screen's rules as plain functions: the speed comparison and its message, the size
 * and scale of the picture, and the choice of popup by date. No screen or harness is needed; times
 * and dates are passed in, so the results do not depend on the real clock. Tables of cases carry a
 * short description that names the failing row. The date tests build on each other: a parsed date
 * gives the number of whole days, the days give the mode, and the mode gives the popup.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "finished/win_rules.hpp"

namespace tinfold::finished {
namespace {

using namespace std::chrono;

TEST(WinRules, StatusPercent) {
  struct Case {
    const char* what;
    std::optional<std::int32_t> myTime;  // none: no save entry
    std::optional<content::PictureSocial> social;
    std::int32_t percent;
  };
  // A 100 × 100 picture: 200 s is 3000 cells a minute.
  const std::vector<Case> cases = {
      {"400 % faster than 600 a minute", 200, content::PictureSocial{0, 0, 10, 10000}, 400},
      {"50 % faster counts as a whole multiple: 0", 200, content::PictureSocial{0, 0, 10, 3000}, 0},
      {"twice as fast", 200, content::PictureSocial{0, 0, 1, 400}, 100},
      {"slower", 200, content::PictureSocial{0, 0, 1, 100}, 0},
      {"no social entry", 200, std::nullopt, 0},
      {"nobody finished it yet", 200, content::PictureSocial{0, 0, 0, 10000}, 0},
      {"no time on the server", 200, content::PictureSocial{0, 0, 10, 0}, 0},
      {"no save entry", std::nullopt, content::PictureSocial{0, 0, 10, 10000}, 0},
      {"no time of my own", 0, content::PictureSocial{0, 0, 10, 10000}, 0},
      // 10000 cells × 300000 finishers passes 2^31; wrapped, the average would be negative.
      {"many finishers", 2000, content::PictureSocial{0, 0, 300000, 1'800'000'000}, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared here so that the pointer passed below stays valid for the call; a missing entry is
    // passed as a null pointer.
    std::optional<content::PictureSave> save;
    if (c.myTime) save = content::PictureSave{10000, *c.myTime, {}, {}};
    EXPECT_EQ(
        WinRules::StatusPercent(100, 100, save ? &*save : nullptr, c.social ? &*c.social : nullptr),
        c.percent);
  }
}

TEST(WinRules, SpeedsRoundHalvesToEven) {
  // 1 × 5 cells in 120 s: 2.5 a minute rounds to 2; 1 × 7 cells: 3.5 to 4.
  EXPECT_EQ(WinRules::PlayerSpeed(1, 5, 120), 2);
  EXPECT_EQ(WinRules::PlayerSpeed(1, 7, 120), 4);
  // The average follows the same rounding: one finisher with 120 s also makes 2.5, which becomes
  // 2, where rounding halves up would give 3.
  EXPECT_EQ(WinRules::AverageSpeed(1, 5, 1, 120), 2);
}

TEST(WinRules, StatusMessage) {
  EXPECT_EQ(WinRules::StatusMessage(0), "Good job!");
  // Zero and below get the same words, so no negative percentage is shown.
  EXPECT_EQ(WinRules::StatusMessage(-5), "Good job!");
  EXPECT_EQ(WinRules::StatusMessage(400), "You draw 400% faster than average!");
}

TEST(WinRules, PictureFillsTheSpaceOfEitherShape) {
  struct Case {
    const char* Shape;
    float SpaceW, SpaceH;  // design units between header and footer
    WinRules::Box Box;
  };
  // The box is the space less 280 in width and 200 in height: 1280 gives 1000 and 4042 gives 3762.
  // For the tiny space that would be 320 x 500, so the minimum of 1000 x 1200 takes over.
  const Case cases[] = {
      {"portrait", 1280, 1552, {1000, 1352}},
      {"landscape", 4042, 1552, {3762, 1352}},
      {"tiny", 600, 700, {1000, 1200}},  // never below the first shape's box
  };
  for (const auto& c : cases) {
    const auto box = WinRules::PictureBoxIn(c.SpaceW, c.SpaceH);
    EXPECT_FLOAT_EQ(box.Width, c.Box.Width) << c.Shape;
    EXPECT_FLOAT_EQ(box.Height, c.Box.Height) << c.Shape;
  }
  // A wide picture in landscape takes the width; a tall one the height.
  const WinRules::Box wide{3762, 1352};
  // The smaller ratio wins: 3762 / 100 = 37.62 against 1352 / 20 = 67.6. For 50 x 100 it is 1352 /
  // 100 = 13.52 against 75.24.
  EXPECT_FLOAT_EQ(WinRules::FitScale(100, 20, wide), 37.62f);
  EXPECT_FLOAT_EQ(WinRules::FitScale(50, 100, wide), 13.52f);
  EXPECT_FLOAT_EQ(WinRules::RevealEndScale(50, 100, wide), 13.52f * 0.6f);
  // The reveal starts from the whole picture over the whole space, not from one cell.
  EXPECT_FLOAT_EQ(WinRules::RevealStartScale(50, 40, {1280, 1552}), 25.6f);
}

TEST(WinRules, ParseRateDate) {
  // The month comes first, so this is 3 May.
  auto day = ParseRateDate("05/03/2021");
  ASSERT_TRUE(day);
  EXPECT_EQ(*day, local_days(year{2021} / 5 / 3));
  // Both numbers need two digits and the year four, with slashes between and nothing after. Dates
  // that fit the pattern but do not exist, such as month 13 or 30 February, are refused too.
  for (const char* bad : {"5/3/2021", "05-03-2021", "13/01/2021", "02/30/2021", "05/03/21",
                          "05/03/2021 ", "ab/cd/efgh", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseRateDate(bad));
  }
}

TEST(WinRules, FollowUpDecision) {
  // Now: 2021-05-11 15:00 local.
  platform::LocalTime now{sys_days{year{2021} / 5 / 11} + hours{15}, seconds{0}};
  struct Case {
    const char* what;
    std::int32_t rateCount;
    const char* rateDate;
    bool liked;
    bool pending;
    FollowUpPopup expected;
  };
  // Rating is offered again only after more than 7 whole days: 05/04 is 7 days back and gives the
  // like popup, 05/03 is 8 and gives the rating. A future date counts as recent. A rating already
  // given leads to like mode, where a picture already liked gets no popup. A pending screen or an
  // unreadable date gives none in either mode.
  const std::vector<Case> cases = {
      {"never asked", 0, "", false, false, FollowUpPopup::RateGame},
      {"asked 7 days ago", 0, "05/04/2021", false, false, FollowUpPopup::LikePicture},
      {"asked 8 days ago", 0, "05/03/2021", false, false, FollowUpPopup::RateGame},
      {"asked today", 0, "05/11/2021", false, false, FollowUpPopup::LikePicture},
      {"a date in the future", 0, "06/01/2021", false, false, FollowUpPopup::LikePicture},
      {"rated five stars long ago", 1, "01/01/2020", false, false, FollowUpPopup::LikePicture},
      {"rated, never dated", 1, "", false, false, FollowUpPopup::LikePicture},
      {"like mode, liked already", 0, "05/10/2021", true, false, FollowUpPopup::None},
      {"liked already, rate mode", 0, "", true, false, FollowUpPopup::RateGame},
      {"like mode, pending", 0, "05/10/2021", false, true, FollowUpPopup::None},
      {"rate mode, pending", 0, "", false, true, FollowUpPopup::None},
      {"broken date", 0, "2021-05-10", false, false, FollowUpPopup::None},
      {"broken date, rated", 3, "yesterday", false, false, FollowUpPopup::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecideFollowUp({c.rateCount, c.rateDate, now, c.liked, c.pending}), c.expected);
  }
}

TEST(WinRules, WholeDaysCountFromTheLocalMidnight) {
  // 8 days minus a minute after midnight of 05/03 is still 7 whole days; a UTC offset
  // moves the local day.
  platform::LocalTime early{sys_days{year{2021} / 5 / 10} + hours{23} + minutes{59}, seconds{0}};
  EXPECT_EQ(*IsLikeMode(0, "05/03/2021", early), true);
  platform::LocalTime later{sys_days{year{2021} / 5 / 10} + hours{23} + minutes{59}, hours{2}};
  // Two hours of offset make it 01:59 on 05/11, 8 whole days after the midnight of 05/03, so like
  // mode is over. Without the offset it was 7.
  EXPECT_EQ(*IsLikeMode(0, "05/03/2021", later), false);
}

}  // namespace
}  // namespace tinfold::finished
