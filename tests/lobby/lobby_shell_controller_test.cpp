/*
 * Checks the controller that turns pager events into visible pages, a remembered page and calls to
 * show pictures, with fakes for the pager and the pages, and then the arithmetic of the lobby
 * layout. Each visit builds a new controller over the harness's player, whose stored page carries
 * over to the next visit. Tests move the pager with Settle, which reports to the controller, or
 * change Current directly to play a pager that settled without a word, which CheckSettled has to
 * notice.
 */
#include "lobby/lobby_shell_controller.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "lobby_fixture.hpp"

namespace tinfold::lobby {
namespace {

// A pager that, like the platform's, announces the page it starts on.
class FakePager final : public ILobbyPager {
 public:
  // Not owned. Visit points it at each new controller, and Settle needs it set.
  LobbyShellController* View = nullptr;
  int Current = 0;
  int Start = -1;
  bool Shown = false;

  void SetStartingScreen(int page) override { Start = Current = page; }
  int CurrentPage() const override { return Current; }
  void Show() override { Shown = true; }
  void Settle(int page) {
    Current = page;
    View->OnPageChangeEnd(page);
  }
};

class FakePages final : public ILobbyPages {
 public:
  // All pages start active, so a test can see that Open hides them.
  std::array<bool, 4> Active{true, true, true, true};
  std::vector<int> ShowPicturesCalls;
  void SetPageActive(int page, bool active) override { Active[page] = active; }
  void ShowPictures(int page) override { ShowPicturesCalls.push_back(page); }
};

class LobbyViewTest : public ::testing::Test {
 protected:
  // One visit of the lobby: a new view, opened and started.
  LobbyShellController& Visit() {
    // Ends the previous visit's controller and builds the next. The fakes are then reset by
    // assignment, in place, so the controller still refers to the same objects; View is set
    // afterwards because the reset clears it.
    view.emplace(h.player, pager, pages);
    pager = FakePager{};
    pager.View = &*view;
    pages = FakePages{};
    view->Open();
    EXPECT_EQ(pages.Active, (std::array<bool, 4>{false, false, false, false}));
    view->Start({1080, 1920}, 0);
    return *view;
  }

  testing::LobbyHarness h;
  FakePager pager;
  FakePages pages;
  std::optional<LobbyShellController> view;
};

TEST_F(LobbyViewTest, FirstVisitStartsOnTheLibrary) {
  ASSERT_EQ(h.player.LobbyStartingScreen, -1);
  Visit();
  // The stored page goes from -1 to 0 as soon as the visit starts, before any page has settled.
  EXPECT_EQ(h.player.LobbyStartingScreen, 0);
  EXPECT_EQ(pager.Start, 0);
  EXPECT_TRUE(pager.Shown);
  // The fake's Show only records the call, so the test settles the first page by hand.
  pager.Settle(0);
  EXPECT_EQ(pages.Active, (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(pages.ShowPicturesCalls, std::vector<int>{0});
}

TEST_F(LobbyViewTest, ReturningShowsTheLastSettledPage) {
  Visit();
  pager.Settle(0);
  view->OnPageChanged(1);  // slides in without hiding the library
  EXPECT_EQ(pages.Active, (std::array<bool, 4>{true, true, false, false}));
  pager.Settle(1);
  EXPECT_EQ(pages.Active, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(h.player.LobbyStartingScreen, 1);

  Visit();  // back from the game
  EXPECT_EQ(pager.Start, 1);
  // Known from the start of the visit, although the new pager has not settled yet.
  EXPECT_EQ(view->EndPageId(), 1);
}

TEST_F(LobbyViewTest, SettlingAgainStillShowsAndSettingsShowsNoPictures) {
  Visit();
  pager.Settle(2);
  view->OnPageChanged(1);
  pager.Settle(2);  // swiped a little and came back
  EXPECT_EQ(pages.Active, (std::array<bool, 4>{false, false, true, false}));
  EXPECT_EQ(pages.ShowPicturesCalls, (std::vector<int>{2, 2}));
  // Page 3 is the settings page, which has no picture list, so the calls stay at two while the
  // page itself is shown.
  pager.Settle(3);
  EXPECT_EQ(pages.ShowPicturesCalls.size(), 2u);
  EXPECT_EQ(pages.Active, (std::array<bool, 4>{false, false, false, true}));
  // Pages run from 0 to 3; any other number is ignored and the last settled page stays.
  view->OnPageChangeEnd(7);  // no such page
  EXPECT_EQ(view->EndPageId(), 3);
}

TEST_F(LobbyViewTest, SettleCheckRunsOnTheFirstFrameAfterAStartOrASettle) {
  Visit();
  pager.Current = 2;  // settled without telling
  view->CheckSettled();
  EXPECT_EQ(view->EndPageId(), 2);
  EXPECT_EQ(pages.ShowPicturesCalls, std::vector<int>{2});

  // Only the first frame after that settle looks again.
  view->CheckSettled();
  // The check that found page 2 counted as a settle and allowed one more look, which the call
  // above used up. This silent move to page 1 therefore goes unnoticed.
  pager.Current = 1;
  view->CheckSettled();
  EXPECT_EQ(view->EndPageId(), 2);
  // A real settle allows one look again, so the silent move to page 0 after it is found.
  pager.Settle(1);
  pager.Current = 0;
  view->CheckSettled();
  EXPECT_EQ(view->EndPageId(), 0);
}

TEST(LobbyLayoutTest, FitsTheDesignToTheScreen) {
  // The scale is the smaller of width / 1280 and height / 2272: 1080 / 1280 = 0.84375 against 1920
  // / 2272, about 0.845. The footer's 200 design units become 168.75 on screen, and the pager gets
  // the rest, divided by the scale to return to design units.
  const LobbyLayout tall = ComputeLobbyLayout({1080, 1920}, 0);
  EXPECT_FLOAT_EQ(tall.ScaleFactor, 0.84375f);
  EXPECT_FLOAT_EQ(tall.FooterBgScale.X, 0.84375f);
  EXPECT_FLOAT_EQ(tall.PagerBottom, 168.75f);
  EXPECT_FLOAT_EQ(tall.PagerSize.X, 1280);
  EXPECT_FLOAT_EQ(tall.PagerSize.Y, (1920 - 168.75f) / 0.84375f);

  // Here the height decides, with a scale of about 0.475, but the footer's background still
  // follows the width: 1920 / 1280 = 1.5. The second argument, 40, is taken from the pager's
  // height in screen units, before the division by the scale.
  const LobbyLayout wide = ComputeLobbyLayout({1920, 1080}, 40);
  const float f = 1080.0f / 2272.0f;
  EXPECT_FLOAT_EQ(wide.ScaleFactor, f);
  EXPECT_FLOAT_EQ(wide.FooterBgScale.X, 1.5f);
  EXPECT_FLOAT_EQ(wide.FooterScale.Y, f);
  EXPECT_FLOAT_EQ(wide.PagerSize.X, 1920 / f);
  EXPECT_FLOAT_EQ(wide.PagerSize.Y, (1080 - f * 200 - 40) / f);
}

}  // namespace
}  // namespace tinfold::lobby
