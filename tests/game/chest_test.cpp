/*
 * Follows a chest from the tap that finds it to the cell where it appears, with real paint tools,
 * a fake view and random draws read from a list. One tap is BeginPaint, a paint tool, then
 * EndPaint, in that order: the first makes the roll, and the last places the chest among the cells
 * painted in between. GiftId holds the gift found, or -1 for none. The closing tests cover gift
 * amounts and texts, and the seeded random source.
 */
#include "game/chest.hpp"

#include <gtest/gtest.h>

#include "game/game_fakes.hpp"
#include "game/gift_rules.hpp"
#include "picture/picture_fixture.hpp"

namespace tinfold::game {
namespace {

using picture::Int2;
using picture::testing::Picture;
using testing::FakeChestView;
using testing::ScriptedRandom;

struct ChestFixture {
  ChestFixture() : data(Picture(std::vector<std::string>(12, "000000000000"))), tools(data) {
    // The gift shares add up as 40, 70, 90 and 95, so a second draw of 95 to 99 finds nothing even
    // when the first one succeeded.
    config.GiftDelay = 5;
    config.GiftPercent = 5;
    config.Gift1Percent = 40;
    config.Gift2Percent = 30;
    config.Gift3Percent = 20;
    config.Gift4Percent = 5;
    chest.Start(tools);
  }
  // One tool tap with the bomb: roll, paint the 7 × 7 square, place.
  void BombTap(Int2 pixel) {
    chest.BeginPaint(pixel, config);
    tools.Area(pixel, 3);
    chest.EndPaint();
  }
  // The order of the members matters: the tools are built on the data, and the chest at the end
  // refers to the random source, the view and the flag.
  picture::PaintData data;
  picture::PaintTools tools;
  content::RemoteConfig config;
  ScriptedRandom random;
  FakeChestView view;
  // Read through the lambda whenever the chest asks, so a test can change it after construction.
  bool online = true;
  Chest chest{random, &view, [this] { return online; }};
};

TEST(ChestTest, StartShowsTheChest) {
  ChestFixture f;
  EXPECT_TRUE(f.view.Visible);
}

TEST(ChestTest, NoRollBeforeTheDelayThenTheFifthTapRolls) {
  ChestFixture f;
  // Four taps that paint nothing never roll.
  for (int i = 0; i < 4; ++i) {
    // Counts as a tap although no cell is painted.
    f.chest.BeginPaint({6, 6}, f.config);
    f.chest.EndPaint();
  }
  // No range was asked for, so no roll took place; the count alone went up.
  EXPECT_TRUE(f.random.Ranges.empty());
  EXPECT_EQ(f.chest.GiftDelayCount(), 4);
  f.random.Draws = {0, 0, 0};  // a = 0 < 5, b = 0 → gift 0, first candidate
  f.BombTap({6, 6});
  EXPECT_EQ(f.chest.GiftId, 0);
  EXPECT_EQ(f.chest.GiftDelayCount(), 0);
  // Candidates: 7 rows × 6 pairs; the first is the window's lower-left pair, so
  // the chest sits on the lower-left corner of its right cell.
  EXPECT_EQ(f.random.Ranges.back(), (std::pair<int, int>{0, 42}));
  ASSERT_EQ(f.view.PopUps.size(), 1u);
  EXPECT_EQ(f.view.PopUps[0], (platform::Vec2{4, 3}));
}

struct RollCase {
  // Becomes part of the test's name, so it may hold letters and digits only.
  const char* name;
  // First draw: a gift is found only below GiftPercent, so 4 passes and 5 fails.
  int a;
  // Second draw: 0 to 39 picks gift 0, 40 to 69 gift 1, 70 to 89 gift 2 and 90 to 94 gift 3.
  int b;
  int gift;
};

class ChestRollTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(ChestRollTest, CumulativePercentagesPickTheGift) {
  const auto& c = GetParam();
  ChestFixture f;
  // Without a delay the very first tap rolls.
  f.config.GiftDelay = 0;
  f.random.Draws = {c.a, c.b, 0};
  f.BombTap({6, 6});
  EXPECT_EQ(f.chest.GiftId, c.gift);
  // A roll without a gift leaves the delay counting on.
  EXPECT_EQ(f.chest.GiftDelayCount(), c.gift < 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChestRollTest,
    ::testing::Values(RollCase{"AAtPercentFails", 5, 0, -1}, RollCase{"Gift1", 4, 39, 0},
                      RollCase{"Gift2Starts", 0, 40, 1}, RollCase{"Gift3Ends", 0, 89, 2},
                      RollCase{"Gift4", 0, 94, 3}, RollCase{"BeyondTheSum", 0, 95, -1}),
    [](const auto& testInfo) { return testInfo.param.name; });

// A chest needs two cells side by side painted by the same tap. One cell offers no pair, so the
// gift already rolled is taken back.
TEST(ChestTest, IsolatedBucketCellDropsTheGift) {
  ChestFixture f;
  f.config.GiftDelay = 0;
  f.random.Draws = {0, 0};
  f.chest.BeginPaint({6, 6}, f.config);
  f.tools.AutoPaint({6, 6});  // a bucket fill of a one-cell region
  f.chest.EndPaint();
  EXPECT_EQ(f.chest.GiftId, -1);
  EXPECT_TRUE(f.view.PopUps.empty());
}

TEST(ChestTest, CellsPaintedBeforeTheTapAreNoPlace) {
  ChestFixture f;
  f.config.GiftDelay = 0;
  // Everything round the tap is painted already but the pair (6, 6), (7, 6).
  std::fill(f.data.Process->begin(), f.data.Process->end(), 255);
  (*f.data.Process)[6 * 12 + 6] = 0;
  (*f.data.Process)[6 * 12 + 7] = 0;
  f.random.Draws = {0, 0, 0};
  f.BombTap({6, 6});
  EXPECT_EQ(f.chest.GiftId, 0);
  // Of the 49 cells under the bomb only two changed, which leaves one pair instead of 42.
  EXPECT_EQ(f.random.Ranges.back(), (std::pair<int, int>{0, 1}));
  EXPECT_EQ(f.view.PopUps.back(), (platform::Vec2{7, 6}));
}

TEST(ChestTest, WithoutNetworkNoChestIsEverFound) {
  ChestFixture f;
  f.config.GiftDelay = 0;
  f.online = false;
  for (int i = 0; i < 20; ++i) f.BombTap({6, 6});
  // Being offline is noticed before any number is drawn.
  EXPECT_TRUE(f.random.Ranges.empty());
  EXPECT_EQ(f.chest.GiftId, -1);
}

TEST(GiftRulesTest, AmountsAddTheBonusPerExtraGift) {
  content::RemoteConfig config;
  config.Gift1Pixels = 50;
  config.Gift1Bonus = 20;
  // Two of the first gift give 50 + 20 = 70. None gives 0, not the base less a bonus, and the
  // fourth gift's amount is simply its count.
  const auto amounts = GiftAmounts({2, 0, 1, 3}, config);
  EXPECT_EQ(amounts[0], 70);
  EXPECT_EQ(amounts[1], 0);
  EXPECT_EQ(amounts[2], config.Gift3Pixels);
  EXPECT_EQ(amounts[3], 3);
  config.GiftMultiplier = 3;
  EXPECT_EQ(GiftCells(70, config), 210);
  config.GiftMultiplier = 0x1'00000002;  // the low 32 bits count
  EXPECT_EQ(GiftCells(70, config), 140);
  EXPECT_EQ(Gift123Text(210), "Please select an uncolored cell to\nfill 210 cells around it!");
  // Colour indexes count from 0 and the text from 1, so index 4 reads #5.
  EXPECT_EQ(Gift4Text(12, 4), "Filled 12 cells of color #5");
}

TEST(SeededRandomTest, SameSeedSameDrawsAndAlwaysInRange) {
  SeededRandom a(7), b(7);
  for (int i = 0; i < 1000; ++i) {
    const int v = a.Range(0, 100);
    EXPECT_EQ(v, b.Range(0, 100));
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 100);
  }
  // An empty range returns its lower bound.
  EXPECT_EQ(a.Range(3, 3), 3);
}

}  // namespace
}  // namespace tinfold::game
