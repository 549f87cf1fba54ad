// The analytics events of the finished-picture screens and their popups, pressed as a
// player presses them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engagement/recorded_analytics.hpp"
#include "finished/view/win_view.hpp"
#include "finished_scenes_fixture.hpp"
#include "support/scene_services.hpp"

namespace tinfold::finished {
namespace {

using Event = engagement::RecordedAnalytics::Event;

// The finished-picture scenes with a recorder as their analytics service. The fixture shares the
// recorder with the screens, so a test can read what they logged and clear it between cases.
struct FinishedEvents : testing::FinishedScenes {
  std::shared_ptr<engagement::RecordedAnalytics> analytics =
      std::make_shared<engagement::RecordedAnalytics>();

  void SetUp() override {
    FinishedScenes::SetUp();
    // The cast passes the recorder on as an Analytics, while the fixture keeps the full type to
    // read the events. The base SetUp has to come first, because `services` is used here.
    testsupport::AddServices(services->Services,
                             std::static_pointer_cast<engagement::Analytics>(analytics));
    HandOver();
    player->RateCount = 1;  // the win's follow-up asks for a like
  }
  std::string ActiveScene() {
    auto* s = stage.Scenes().ActiveScene();
    return s ? s->Name() : "";
  }
  // Opens the win screen and waits until it shows the picture.
  WinView* OpenWin(const std::string& name) {
    Load(screens::WinParameters{name});
    auto* win = Find<WinView>("Win");
    // An ASSERT cannot be used in a function that returns a value, so a missing screen is reported
    // here and the null pointer goes back to the caller.
    EXPECT_NE(win, nullptr);
    if (win) {
      EXPECT_TRUE(RunUntil([&] { return !win->StatusText()->Content.empty(); }));
    }
    return win;
  }
};

// The levels 1, 2 and 3 log easy, normal and hard. Levels 0 and 4 log no event at all, not one
// with an empty parameter.
TEST_F(FinishedEvents, TheWinScreenLogsTheFinishByLevelOnce) {
  struct Case {
    const char* Name;
    int Level;  // of the catalogue entry; imported pictures have none
    std::vector<Event> Expected;
  };
  const Case cases[] = {
      {"cat", 1, {{"finish_image", "easy_image", 1}}},
      {"cat", 2, {{"finish_image", "normal_image", 1}}},
      {"cat", 3, {{"finish_image", "hard_image", 1}}},
      {"cat", 0, {}},
      {"cat", 4, {}},
      {"ipx_1", -1, {{"finish_image", "import_image", 1}}},
  };
  // The imported picture needs both its file and its entry in the import list; the entry's level
  // is -1.
  fs.Files()["import/ipx_1.bytes"] = *testing::MakePicture(6, 4, 3).ToBytes();
  game->Import.Pictures.Set("ipx_1", content::Picture{6, 4, 3, -1, false, 0, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " level " + std::to_string(c.Level));
    // Cleared before the screen opens, since the event may already be logged when OpenWin returns.
    analytics->Clear();
    // Replaces the entry of the same picture in each round, so that the level is the one thing
    // that changes.
    game->Data.Pictures.Set(
        "cat", content::Picture{picture.Width, picture.Height, 4, c.Level, false, 0, 0});
    OpenWin(c.Name);
    // A further second on the screen would bring out a second event if the finish were logged more
    // than once.
    Run(1);
    EXPECT_EQ(analytics->Events(), c.Expected);
    opener.LoadScene("Lobby");  // its back button shows only at the end
    Run(0.1);
  }
}

// Opens each screen or popup directly, presses its controls in order and compares the whole list
// of events. Closing the like popup logs nothing, whereas closing the rating popup counts as a no.
// Choosing a star logs nothing by itself; the event comes with the rate button.
TEST_F(FinishedEvents, ButtonsOfTheScreensAndPopupsLogWhatTheyDo) {
  struct Step {
    const char* Scene;
    const char* Control;
  };
  struct Case {
    const char* What;
    screens::Parameters Opened;
    std::vector<Step> Presses;
    std::vector<Event> Expected;
  };
  const Case cases[] = {
      {"completed share",
       screens::CompletedParameters{"cat"},
       {{"Completed", "ShareButton"}},
       {{"ingame", "share_image", 1}}},
      {"completed shape",
       screens::CompletedParameters{"cat"},
       {{"Completed", "ShapeButton"}},
       {{"ingame", "change_shape", 1}}},
      {"shape share",
       screens::ShapeParameters{"cat"},
       {{"Shape", "ShareButton"}},
       {{"ingame", "share_image", 1}}},
      {"like",
       screens::LikePictureParameters{"cat"},
       {{"Like Picture", "LikeButton"}},
       {{"rate_game", "like_game_yes", "cat"}}},
      {"nope",
       screens::LikePictureParameters{"cat"},
       {{"Like Picture", "NopeButton"}},
       {{"rate_game", "like_game_no", "cat"}}},
      {"like closed", screens::LikePictureParameters{"cat"}, {{"Like Picture", "CloseButton"}}, {}},
      {"rated",
       screens::RateGameParameters{"cat"},
       {{"Rate Game", "StarButton3"}, {"Rate Game", "RateButton"}},
       {{"rate_game", "rate_game_yes", "cat"}}},
      {"rate closed",
       screens::RateGameParameters{"cat"},
       {{"Rate Game", "CloseButton"}},
       {{"rate_game", "rate_game_no", "cat"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Load(c.Opened);
    Run(0.5);
    // Cleared after the screen has opened, so that the list holds just what the presses log.
    analytics->Clear();
    for (const auto& press : c.Presses) {
      ASSERT_TRUE(Press(press.Scene, press.Control)) << press.Control;
      Run(0.1);
    }
    EXPECT_EQ(analytics->Events(), c.Expected);
    // Back to the lobby for the next case.
    for (const char* popup : {"Like Picture", "Rate Game"}) {
      // Some cases have already closed their popup with the button under test, so a popup is
      // closed only if it is still there.
      if (stage.Scenes().FindScene(popup)) {
        ASSERT_TRUE(Press(popup, "CloseButton"));
      }
    }

    // Shape comes first because its back button can lead to Completed, which the second round then
    // leaves. In the other order the loop would stop at Completed.
    for (const char* screen : {"Shape", "Completed"}) {
      if (ActiveScene() == screen) {
        ASSERT_TRUE(Press(screen, "BackButton"));
      }
      Run(0.1);
    }
    // Stops the test here, as a wrong starting screen would make the later cases fail for no
    // reason of their own.
    ASSERT_EQ(ActiveScene(), "Lobby");
  }
}

// The share button of the win screen shows at its end; the follow-up popup over it
// logs its own answer.
TEST_F(FinishedEvents, WinShareAtTheEndAfterTheFollowUp) {
  OpenWin("cat");
  // 13.9 s in all, with no press on the continue button. The 12 s are the wait after which the win
  // screen goes on by itself and opens the popup; after a shorter run there would be no NopeButton
  // to press.
  Run(0.5 + 12.0 + 0.5 + 0.8 + 0.1);
  ASSERT_TRUE(Press("Like Picture", "NopeButton"));
  Run(0.1);
  ASSERT_TRUE(Press("Win", "ShareButton"));
  Run(0.1);
  // Nothing is cleared in this test, so the list also starts with the finish event from opening
  // the screen. It gives the order of the whole visit: finish, answer, share.
  EXPECT_EQ(analytics->Events(), (std::vector<Event>{{"finish_image", "normal_image", 1},
                                                     {"rate_game", "like_game_no", "cat"},
                                                     {"ingame", "share_image", 1}}));
}

}  // namespace
}  // namespace tinfold::finished
