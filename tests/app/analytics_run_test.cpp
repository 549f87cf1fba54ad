// The analytics sink of a whole first session of the program: every event a player's
// actions log arrives once, in order, and nothing else does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_run_test.hpp"
#include "platform/desktop/sqlite_preferences.hpp"

namespace tinfold {
namespace {

class AnalyticsRunTest : public testing::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    FirstStart();
    // One pixel gift and one colour gift held, as won from the chest before.
    auto preferences =
        platform::SqlitePreferences::Open((root / "data" / platform::PreferencesFileName).string());
    ASSERT_TRUE(preferences.has_value()) << preferences.error().Message;
    ASSERT_TRUE((*preferences)->SetInt("gft0", 1).has_value());
    ASSERT_TRUE((*preferences)->SetInt("gft3", 1).has_value());
  }

  // "event parameter value" per line of the sink, the time left out.
  std::vector<std::string> Events() {
    std::vector<std::string> events;
    std::istringstream lines(testing::ReadText(root / "data" / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      auto event = nlohmann::json::parse(line);
      std::string text = event.at("event").get<std::string>();
      if (event.contains("parameter")) {
        text += " " + event["parameter"].get<std::string>() + " " +
                (event["value"].is_string() ? event["value"].get<std::string>()
                                            : event["value"].dump());
      }
      events.push_back(text);
    }
    return events;
  }
};

TEST_F(AnalyticsRunTest, ASessionLogsEachOfItsEventsOnce) {
  // ipx_1 is 9 × 7 cells in runs of three; colour (x / 3 + y) % 3. The bucket paints the
  // runs of colour 1, the colour gift one of the other two colours, and the pixel gift,
  // tapped on a painted cell between the two, spreads over all that is left.
  std::string paint;
  for (int y = 0; y < 7; ++y) {
    for (int run = 0; run < 3; ++run) {
      if ((run + y) % 3 == 0)
        paint += "tap-cell " + std::to_string(run * 3 + 1) + " " + std::to_string(y) + "\n";
    }
  }
  const std::string swipe = "drag 972 960 108 960 0.3\nwait 1.5\n";
  int status =
      Run(WalkTutorial() + "wait 15\nexpect-scene Lobby\n" +
          // painting: the first game's help, the gift help, the tools, a colour number
          "open-picture ipx_1\npress CloseButton\nwait 0.5\n"
          "press GiftHelpButton\nwait 0.5\npress CloseButton\nwait 0.5\nexpect-scene Game\n"
          "tool bomb on\ntool bomb off\ntool bucket off\ntool bucket on\n"
          "press ColorButton1\nwait 0.5\n" +
          paint +
          // the gifts finish it
          "press Gift4Button\nwait 2.5\npress Gift1Button\nwait 0.3\ntap-cell 4 2\n"
          "wait 0.5\nexpect-scene Win\n"
          // the win screen: continue, five stars, share
          "wait 3.5\npress ContinueButton\nwait 1.5\npress StarButton4\npress RateButton\n"
          "wait 2\npress ShareButton\nexpect-share\npress BackButton\nwait 1\nexpect-scene Lobby\n"
          // the finished picture again: its shapes
          "open-picture ipx_1\nwait 1\nexpect-scene Completed\npress ShapeButton\nwait 1\n"
          "expect-scene Shape\npress BackButton\nwait 1\nexpect-scene Completed\n"
          "press BackButton\nwait 1\nexpect-scene Lobby\n" +
          // the settings page, three pages on
          swipe + swipe + swipe +
          "press HelpButton\nwait 0.5\npress CloseButton\nwait 0.5\nexpect-scene Lobby\n"
          "press RateButton\npress TermsButton\nwait 0.5\nquit\n");
  if (noScreen) GTEST_SKIP() << "no GL context";
  ASSERT_EQ(status, 0) << errors << output;
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "tutorial_begin",
                          "tutorial_complete",
                          "attribution_start app_id 1000000001",
                          "select_images normal_image 1",
                          "ingame gift_box 1",
                          "ingame magic_wand 1",
                          "ingame color_splash 1",
                          "ingame select_color 1",
                          "gifts gift_4 1",
                          "gifts gift_1 1",
                          "finish_image import_image 1",
                          "rate_game rate_game_yes ipx_1",
                          "ingame share_image 1",
                          "ingame change_shape 1",
                          "settings help 1",
                          "settings rate_game 1",
                          "settings term_of_services 1",
                      }));
}

}  // namespace
}  // namespace tinfold
