/*
 * Drives the win screen's controller from loading the picture to the popup that follows it. A test
 * first sets up the catalogue, save and social data it needs, then opens the screen, ends the
 * reveal and moves the virtual clock forward. The fake screen logs the controller's calls in
 * order, and the harness records analytics, opened screens and files. The continue button, the
 * automatic end and the popup are timed, so the order of Reveal, Advance and the clicks decides
 * each outcome.
 */
#include <gtest/gtest.h>

#include "finished/win_controller.hpp"
#include "finished_harness.hpp"

namespace tinfold::finished {
namespace {

using testing::FinishedHarness;
using testing::MakePicture;

// Calls are logged as text, so one comparison covers which calls came and in what order. The share
// result is kept apart and adds nothing to the log.
struct FakeWinScreen final : IWinView {
  std::vector<std::string> calls;
  std::string status;
  std::optional<ShareOutcome> shared;
  void Show(const ViewData& view) override {
    calls.push_back("Show " + std::to_string(view.Width) + "x" + std::to_string(view.Height));
  }
  void ShowStatus(const std::string& message) override {
    calls.push_back("ShowStatus");
    status = message;
  }
  void ShowNextStep() override { calls.push_back("ShowNextStep"); }
  void ShowContinue(bool visible) override {
    calls.push_back(visible ? "ShowContinue" : "HideContinue");
  }
  void ShowEnd() override { calls.push_back("ShowEnd"); }
  void ShowShareResult(const ShareOutcome& outcome) override { shared = outcome; }
};

using Event = engagement::RecordedAnalytics::Event;

// The controller is declared after the harness and the screen, so it is destroyed before both.
struct WinFixture : ::testing::Test {
  FinishedHarness h;
  FakeWinScreen screen;
  std::unique_ptr<WinController> controller;

  // Waits until the view data is there, so the picture must already be catalogued or imported. A
  // test that expects the load to fail has to build the controller itself, or this wait would fail
  // it.
  void Open(const std::string& name) {
    controller = std::make_unique<WinController>(h.Services(), name, screen);
    controller->Start();
    ASSERT_TRUE(h.Pump([&] { return controller->ViewData().has_value(); }));
  }
  // From the end of the zoom-out on, in game time.
  void Reveal() { controller->OnRevealEnded(); }
  bool Has(const std::string& call) const {
    return std::find(screen.calls.begin(), screen.calls.end(), call) != screen.calls.end();
  }
};

TEST_F(WinFixture, CataloguePictureLogsTheFinishAndShowsTheSpeed) {
  h.Catalogue({{"cat", MakePicture(100, 100)}}, 1);
  // 100 x 100 cells in 200 s are 3000 a minute. The 10 finishers below took 10000 s together,
  // which is 600 a minute, so the player is 5 times as fast, or 400% faster.
  h.Saved("cat", 200);
  h.remote->SocialData.PictureSocial.Set("cat", content::PictureSocial{0, 0, 10, 10000});
  h.remote->DatabaseTmp.painteds.push_back("cat");  // the game's finish has counted it
  Open("cat");
  EXPECT_EQ(h.analytics.Events(), (std::vector<Event>{{"finish_image", "easy_image", 1}}));
  // The finish is counted where it is stored, by the game (FinishJournal), not again here.
  EXPECT_EQ(h.remote->DatabaseTmp.painteds, (std::vector<std::string>{"cat"}));
  // The exact list also shows that no continue button or end comes before the reveal has ended.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"Show 100x100", "ShowStatus"}));
  EXPECT_EQ(screen.status, "You draw 400% faster than average!");
}

TEST_F(WinFixture, ImportedPictureTouchesNoSocialList) {
  h.Import("ipx_3", MakePicture(10, 20));
  h.Saved("ipx_3", 50);
  Open("ipx_3");
  EXPECT_EQ(h.analytics.Events(), (std::vector<Event>{{"finish_image", "import_image", 1}}));
  // An imported picture is known only to this player: nothing is counted or timed for it, and with
  // no average to compare with the message is the plain praise.
  EXPECT_TRUE(h.remote->DatabaseTmp.painteds.empty());
  EXPECT_EQ(h.remote->DatabaseTmp.times.Size(), 0u);
  EXPECT_EQ(screen.status, "Good job!");
}

TEST_F(WinFixture, OtherLevelsLogNoFinishEvent) {
  // Level 7 has no event name of its own, and the finish is then left out of the analytics.
  h.Catalogue({{"odd", MakePicture(4, 4)}}, 7);
  Open("odd");
  EXPECT_TRUE(h.analytics.Events().empty());
}

TEST_F(WinFixture, FailedLoadShowsNothing) {
  h.Catalogue({{"cat", MakePicture(4, 4)}});
  // Removed after the catalogue was set up, so loading starts but cannot find its data.
  h.fs.Files().erase("gamedata.bytes");
  controller = std::make_unique<WinController>(h.Services(), "cat", screen);
  controller->Start();
  h.Settle();
  // The clock is moved as well, so anything left on a timer would have shown up in the calls.
  h.scheduler.Advance(1);
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_FALSE(controller->ViewData());
}

TEST_F(WinFixture, ContinueAppearsAfter3sAndContinuesAlone12sAfterTheReveal) {
  h.Catalogue({{"cat", MakePicture(8, 8)}});
  Open("cat");
  Reveal();
  const double revealed = h.scheduler.Time();
  h.scheduler.Advance(2.9);
  EXPECT_FALSE(controller->ContinueShowing());
  controller->OnContinueClick();  // the hidden button cannot be pressed
  EXPECT_FALSE(Has("ShowEnd"));
  h.scheduler.Advance(0.2);
  EXPECT_TRUE(controller->ContinueShowing());
  // 2.9 + 0.2 + 8.7 s since the reveal, just short of the automatic end at 12 s.
  h.scheduler.Advance(8.7);  // 11.8 s
  EXPECT_FALSE(Has("ShowEnd"));
  while (!Has("ShowEnd")) h.scheduler.Tick(0.01);
  // The loop moves in steps of 0.01 s, so the end can be seen slightly late; 0.02 covers that.
  EXPECT_NEAR(h.scheduler.Time() - revealed, 12.0, 0.02);
  EXPECT_FALSE(controller->ContinueShowing());
  // The popup waits a little after the end: nothing at 0.75 s, open by 0.85 s.
  h.scheduler.Advance(0.75);
  EXPECT_TRUE(h.opener.Opened.empty());
  h.scheduler.Advance(0.1);
  EXPECT_EQ(h.opener.Opened, (std::vector<std::string>{"Rate Game:cat"}));
}

TEST_F(WinFixture, PressedContinueEndsOnceAndOpensOnePopup) {
  h.Catalogue({{"cat", MakePicture(8, 8)}});
  h.player.RateDate = "05/01/2021";  // two days before the virtual clock's today
  Open("cat");
  Reveal();
  h.scheduler.Advance(5);
  controller->OnContinueClick();
  controller->OnContinueClick();
  // Runs well past the 12 s mark, so an automatic end that the press had not cancelled would show
  // as a second ShowEnd.
  h.scheduler.Advance(20);
  EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "ShowEnd"), 1);
  EXPECT_EQ(h.opener.Opened, (std::vector<std::string>{"Like Picture:cat"}));
}

TEST_F(WinFixture, LeavingBeforeTheFollowUpOpensNothing) {
  h.Catalogue({{"cat", MakePicture(8, 8)}});
  Open("cat");
  Reveal();
  h.scheduler.Advance(4);
  controller->OnContinueClick();
  // Still inside the wait for the popup, so the follow-up is outstanding when the screen is left.
  h.scheduler.Advance(0.5);
  controller->OnBackClick();
  controller.reset();
  // The clock outlives the controller. The waiting follow-up has to end with it, or a popup would
  // open over the lobby from a controller that is gone.
  h.scheduler.Advance(5);
  EXPECT_EQ(h.opener.Opened, (std::vector<std::string>{"Lobby"}));
}

TEST_F(WinFixture, InformationIsDroppedWhilePending) {
  h.Catalogue({{"cat", MakePicture(8, 8)}});
  Open("cat");
  h.opener.IsPending = true;
  controller->OnInfoClick();
  h.opener.IsPending = false;
  // One entry after two clicks shows that the first was dropped and not kept for later.
  controller->OnInfoClick();
  EXPECT_EQ(h.opener.Opened, (std::vector<std::string>{"Information:cat"}));
}

TEST_F(WinFixture, ShareWritesTheImageAndSaysWhereItIs) {
  h.Catalogue({{"cat", MakePicture(8, 8)}});
  Open("cat");
  controller->OnShareClick();
  ASSERT_TRUE(h.Pump([&] { return screen.shared.has_value(); }));
  EXPECT_FALSE(screen.shared->Opened) << "nothing opens over the game";
  EXPECT_EQ(screen.shared->Location, "/data/shared/screenshot.png");
  EXPECT_EQ(screen.shared->Folder, "/data/shared");
  EXPECT_TRUE(h.fs.Files().contains("shared/screenshot.png"));
  // Guards the next line, since back() on an empty vector is undefined.
  ASSERT_FALSE(h.analytics.Events().empty());
  EXPECT_EQ(h.analytics.Events().back(), (Event{"ingame", "share_image", 1}));
}

}  // namespace
}  // namespace tinfold::finished
