/*
 * Checks the information popup's text and the gift help's cell counts, both as plain functions
 * without a scene. The text is put together from four stores: the catalogue, the imports, the
 * player's save and the social data. The fixture fills the first two, and each test adds the save
 * and social entries its case needs.
 */
#include "game/popups/information_text.hpp"

#include <gtest/gtest.h>

#include "game/popups/gift_help.hpp"

namespace tinfold::popups {
namespace {

// Builds the local time straight from the calendar fields with no time zone conversion, so the
// text must show the same hours that are passed in.
content::DateTime Date(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
  using namespace std::chrono;
  content::DateTime date;
  date.Local = local_days(year{y} / month{m} / day{d}) + hours{hh} + minutes{mm} + seconds{ss};
  return date;
}

struct InformationFixture : ::testing::Test {
  InformationFixture() {
    // Width, height, colours and level come first: 200 × 150 = 30000 cells, 12 colours, level 3,
    // which reads "Hard".
    data.Pictures.Set("cat", content::Picture{200, 150, 12, 3, false, 0, 0});
    data.Pictures.Set("dog", content::Picture{40, 40, 8, 2, false, 0, 0});
    data.CategoriesPictures.Set("Animals", {"dog", "cat"});
    // The cat is in two categories, and this key appears in the text as "New".
    data.CategoriesPictures.Set("*NEW*", {"cat"});
    data.CategoriesPictures.Set("Flowers", {"rose"});
    // Level -1 stands for no level and reads "(Not Specified)".
    imports.Pictures.Set("ipx_3", content::Picture{64, 48, 16, -1, false, 0, 0});
  }
  content::GameData data;
  content::GameImport imports;
  content::GameSave save;
  content::SocialData social;
};

TEST_F(InformationFixture, ACataloguePictureFinishedShowsEveryBlock) {
  // The 31 draws must show as they are: the player's own start, saved below, does not raise them
  // to 32.
  social.PictureSocial.Set("cat", content::PictureSocial{7, 31, 4, 900});
  // 30000 cells in 600 s, which is 10 minutes, give the 3,000 cells/min expected below.
  save.Pictures.Set("cat", content::PictureSave{30000, 600, Date(2026, 3, 4, 9, 5, 7),
                                                Date(2026, 3, 5, 18, 30, 0)});
  EXPECT_EQ(InformationText("cat", data, imports, save, social),
            "<b>Social</b>\n"
            "Category: Animals, New\n"
            "Draw: 31 times\n"
            "Like: 7\n"
            "\n"
            "<b>Info</b>\n"
            "Resolution: 200x150\n"
            "Cells: 30000\n"
            "Colors: 12\n"
            "Level: Hard\n"
            "\n"
            "<b>Statistics</b>\n"
            "Start date: 03/04/2026 09:05:07\n"
            "Finish: 03/05/2026 18:30:00\n"
            "Total playtime: 00:10:00\n"
            "Avg Speed: 3,000 cells/min\n");
}

TEST_F(InformationFixture, AnImportedPictureHasNoSocialBlockAndNoLevel) {
  const std::string text = InformationText("ipx_3", data, imports, save, social);
  EXPECT_EQ(text.find("<b>Social</b>"), std::string::npos);
  // rfind from position 0 can only match at the very start, so this tests that the text begins
  // with the Info block.
  EXPECT_EQ(text.rfind("<b>Info</b>\nResolution: 64x48\nCells: 3072\nColors: 16\n"
                       "Level: (Not Specified)\n",
                       0),
            0u);
}

TEST_F(InformationFixture, StatisticsOfPicturesNotFinishedOrNeverOpened) {
  // Opened but not finished: a start date, no finish and no speed; 25 hours show
  // as the day part only.
  save.Pictures.Set("dog", content::PictureSave{1600, 90000, Date(2026, 1, 2, 3, 4, 5), {}});
  // The dog's first saved value equals its 40 × 40 = 1600 cells, yet the empty finish date keeps
  // both finish and speed at "(not yet)".
  const std::string opened = InformationText("dog", data, imports, save, social);
  EXPECT_NE(opened.find("Level: Normal\n"), std::string::npos);
  // The player's own start counts before the merge brings it.
  EXPECT_NE(opened.find("Draw: 1 times\nLike: 0\n"), std::string::npos);
  EXPECT_NE(opened.find("Start date: 01/02/2026 03:04:05\nFinish: (not yet)\n"
                        "Total playtime: 01:00:00\nAvg Speed: (not yet) cells/min\n"),
            std::string::npos);
  // An empty save stands in for a player who has opened nothing, so no start is counted.
  const std::string never = InformationText("cat", data, imports, {}, social);
  EXPECT_NE(never.find("Draw: 0 times\n"), std::string::npos);
  EXPECT_NE(never.find("Start date: (not yet)\nFinish: (not yet)\nTotal playtime: (not yet)\n"
                       "Avg Speed: (not yet) cells/min\n"),
            std::string::npos);
}

TEST(GiftHelpTest, PixelsOfEachGiftFromTheTuningValuesAndWhatIsHeld) {
  content::RemoteConfig config;
  config.Gift1Pixels = 50;
  config.Gift1Bonus = 20;
  config.Gift2Pixels = 300;
  config.Gift2Bonus = 15;
  config.Gift3Pixels = 750;
  config.Gift3Bonus = 20;
  struct Case {
    std::array<std::int32_t, 4> held;
    std::array<std::int32_t, 3> pixels;
  };
  // Each gift held beyond the first adds the bonus in cells, not percent: three of gift 1 give 50
  // + 2 × 20 = 90, four of gift 3 give 750 + 3 × 20 = 810. Holding none gives the same as holding
  // one, and the fourth amount has no cell count.
  for (const Case& c : {Case{{0, 0, 0, 0}, {50, 300, 750}}, Case{{1, 2, 0, 5}, {50, 315, 750}},
                        Case{{3, 0, 4, 0}, {90, 300, 810}}}) {
    EXPECT_EQ(GiftHelpPixels(c.held, config), c.pixels);
  }
  EXPECT_EQ(GiftHelpText(270), "Fill 270 cells");
}

}  // namespace
}  // namespace tinfold::popups
