/*
 * Drives the controllers of the like, rating and colour popups directly, without scenes or views.
 * A click may change the player's or the remote data, log an event, open a link and ask the opener
 * to close; the tests read each of these from the harness or the recording opener. Closing is only
 * counted, so a controller can still be called after it has asked to close. The thanks after a
 * rating is timed by the scheduler, which stands still until a test advances it.
 */
#include <gtest/gtest.h>

#include "finished/color_picker_controller.hpp"
#include "finished/like_picture_controller.hpp"
#include "finished/rate_game_controller.hpp"
#include "finished_harness.hpp"

namespace tinfold::finished {
namespace {

using testing::FinishedHarness;
using Event = engagement::RecordedAnalytics::Event;

TEST(LikePicturePopup, LikeAddsOnceSavesLogsAndCloses) {
  FinishedHarness h;
  // The picture is already in both lists, so a like that simply appended would leave "cat" twice.
  h.remote->DatabaseTmp.likes = {"cat"};
  h.remote->DatabaseTmp.user_likes = {"cat"};
  LikePictureController popup(h.Services(), "cat");
  popup.OnLikeClick();
  // Lets the file tasks finish, so that the saved database is there to be checked.
  h.Settle();
  EXPECT_EQ(h.remote->DatabaseTmp.likes, (std::vector<std::string>{"cat"}));
  EXPECT_EQ(h.remote->DatabaseTmp.user_likes, (std::vector<std::string>{"cat"}));
  EXPECT_TRUE(h.fs.Files().contains("db_tmp.json"));
  EXPECT_EQ(h.analytics.Events(), (std::vector<Event>{{"rate_game", "like_game_yes", "cat"}}));
  EXPECT_EQ(h.opener.Closed, 1);
}

// Two clicks ask for two closes but leave one event: only the refusal is logged, and no like is
// stored.
TEST(LikePicturePopup, NopeLogsAndCloseOnlyCloses) {
  FinishedHarness h;
  LikePictureController popup(h.Services(), "dog");
  popup.OnNopeClick();
  popup.OnCloseClick();
  EXPECT_EQ(h.analytics.Events(), (std::vector<Event>{{"rate_game", "like_game_no", "dog"}}));
  EXPECT_TRUE(h.remote->DatabaseTmp.likes.empty());
  EXPECT_EQ(h.opener.Closed, 2);
}

TEST(RateGamePopup, WakeStampsTodayAndStarsSelectARating) {
  FinishedHarness h;  // the virtual clock stands at 2021-05-03
  RateGameController popup(h.Services(), "cat");
  popup.Awake();
  EXPECT_EQ(h.player.RateDate, "05/03/2021");
  EXPECT_FALSE(popup.RateUsable());
  popup.OnRateClick();  // not usable yet
  EXPECT_EQ(h.opener.Closed, 0);
  // The last click decides: index 2 selects three stars, then index 0 brings the rating down to
  // one and clears the others.
  popup.OnStarClick(2);
  popup.OnStarClick(0);
  EXPECT_EQ(popup.Rating(), 1);
  EXPECT_EQ(popup.Stars(), (std::array<bool, 5>{true, false, false, false, false}));
}

// Every rating is thanked; only five stars count and open the store.
TEST(RateGamePopup, OnlyFiveStarsCountAndOpenTheStoreEveryRatingIsThanked) {
  // Star indexes, so the ratings are 1, 4 and 5: the lowest, the one just under the limit, and the
  // limit itself. Only the last raises RateCount and opens a link.
  for (int k : {0, 3, 4}) {
    SCOPED_TRACE(k + 1);
    FinishedHarness h;
    RateGameController popup(h.Services(), "cat");
    popup.Awake();
    popup.OnStarClick(k);
    popup.OnRateClick();
    EXPECT_EQ(h.analytics.Events(), (std::vector<Event>{{"rate_game", "rate_game_yes", "cat"}}));
    EXPECT_EQ(h.player.RateCount, k == 4 ? 1 : 0);
    EXPECT_EQ(h.links.size(), k == 4 ? 1u : 0u);
    EXPECT_EQ(popup.Thanks(),
              k == 4 ? RateGameController::StoreThanksText : RateGameController::ThanksText);
    // A second click while the thanks shows must not log or count the rating again.
    popup.OnRateClick();  // once only
    EXPECT_EQ(h.analytics.Events().size(), 1u);
    EXPECT_EQ(h.opener.Closed, 0) << "the thanks shows first";
    // The extra tenth of a second puts the clock clearly past the end of the thanks.
    h.scheduler.Advance(RateGameController::ThanksSeconds + 0.1);
    EXPECT_EQ(h.opener.Closed, 1);
  }
}

// Without a browser for the store page the thanks says so, and stays long enough to read.
TEST(RateGamePopup, FiveStarsWithoutABrowserSayTheStorePageDidNotOpen) {
  FinishedHarness h;
  // Set before the click, because the harness answers a link at once with the value it finds then.
  h.linkResult = Fail("no browser");
  RateGameController popup(h.Services(), "cat");
  int changed = 0;
  popup.ThanksChanged = [&] { ++changed; };
  popup.OnStarClick(4);
  popup.OnRateClick();
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(popup.Thanks(), RateGameController::NoStoreThanksText);
  // The normal time for the thanks has passed, yet the popup stays, since the longer message has
  // its own duration. Adding NoStoreSeconds to that goes past its end.
  h.scheduler.Advance(RateGameController::ThanksSeconds + 0.1);
  EXPECT_EQ(h.opener.Closed, 0);
  h.scheduler.Advance(RateGameController::NoStoreSeconds);
  EXPECT_EQ(h.opener.Closed, 1);
  // The rating counts although the store page did not open.
  EXPECT_EQ(h.player.RateCount, 1);
}

// Closing during the thanks closes at once and logs no refusal.
TEST(RateGamePopup, CloseDuringTheThanksOnlyCutsItShort) {
  FinishedHarness h;
  RateGameController popup(h.Services(), "cat");
  popup.OnStarClick(1);
  popup.OnRateClick();
  popup.OnCloseClick();
  EXPECT_EQ(h.opener.Closed, 1);
  // Runs past the moment when the thanks would have ended: the timer must not ask for a second
  // close, which could hit another popup.
  h.scheduler.Advance(RateGameController::ThanksSeconds + 0.1);
  EXPECT_EQ(h.opener.Closed, 1);
  EXPECT_EQ(h.analytics.Events(), (std::vector<Event>{{"rate_game", "rate_game_yes", "cat"}}));
}

// Without a rating given first, closing counts as a refusal and is logged as one.
TEST(RateGamePopup, CloseLogsNo) {
  FinishedHarness h;
  RateGameController popup(h.Services(), "cat");
  popup.OnCloseClick();
  EXPECT_EQ(h.analytics.Events(), (std::vector<Event>{{"rate_game", "rate_game_no", "cat"}}));
  EXPECT_EQ(h.opener.Closed, 1);
}

// Reset changes only the current colour. The callback gets that colour on OK, once, and the close
// follows from the same click.
TEST(ColorPickerPopup, StartsAtTheColourResetsToTheOriginalOkHandsItOver) {
  screens::RecordingOpener nav;
  std::vector<platform::Color> got;
  screens::ColorPickerParameters params{
      {0.1f, 0.2f, 0.3f, 1}, {0.9f, 0.8f, 0.7f, 1}, [&](platform::Color c) { got.push_back(c); }};
  ColorPickerController picker(params, nav);
  EXPECT_EQ(picker.Current(), params.Color);
  picker.SetCurrent({0, 0, 0, 1});
  EXPECT_EQ(picker.Swatch(), params.Color);  // the swatch keeps the colour at opening
  picker.OnResetClick();
  EXPECT_EQ(picker.Current(), params.OriginalColor);
  EXPECT_EQ(nav.Closed, 0);
  picker.OnOkClick();
  EXPECT_EQ(got, (std::vector<platform::Color>{params.OriginalColor}));
  EXPECT_EQ(nav.Closed, 1);
}

// Reset alone must not reach the callback; leaving by the close button drops the change.
TEST(ColorPickerPopup, ResetThenCloseChangesNothing) {
  screens::RecordingOpener nav;
  int calls = 0;
  ColorPickerController picker({{}, {}, [&](platform::Color) { ++calls; }}, nav);
  picker.OnResetClick();
  picker.OnCloseClick();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(nav.Closed, 1);
}

}  // namespace
}  // namespace tinfold::finished
