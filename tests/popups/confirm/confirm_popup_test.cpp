/*
 * Drives the confirm popup on a test stage, from the question to the answer and the unloading of
 * its scene. A test opens it with Ask, looks up its view through the scene manager, and then taps
 * a button on the screen or presses it directly. Opening and closing take effect as frames run, so
 * frames come between an action and its check. The answers and the clicks on the screen below are
 * counted in the fixture, which shows a wrong answer or a touch that went through.
 */
#include "popups/confirm/confirm_popup.hpp"

#include <gtest/gtest.h>

#include "popups/confirm/confirm_controller.hpp"
#include "popups/confirm/confirm_view.hpp"
#include "popups/popup_helpers.hpp"
#include "popups/stage_opener.hpp"
#include "screens/screen_names.hpp"
#include "ui/button.hpp"
#include "ui/stage_fixture.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"

namespace tinfold::popups {
namespace {

// A screen with one full-screen button below the popup; the popup asks about it.
class ConfirmPopupTest : public testing::StageFixture {
 protected:
  ui::SceneManager& scenes = stage.Scenes();
  int belowClicks = 0;
  int yes = 0;
  int no = 0;
  // Built from `scenes`, so it has to be declared after it: members are initialised in the order
  // of declaration.
  StageOpener opener{scenes, nullptr};

  void SetUp() override {
    RegisterConfirmPopup(opener);
    Open("Below", [this](ui::Scene& s) {
      auto& b = ui::widgets::TextButton(s.Root(), "Below", "below");
      b.Owner().Rect().Stretch();
      b.OnClick.AddListener([this] { ++belowClicks; });
    });
  }
  // Returns whether the opener accepted the request. The frames run after that, so the popup's
  // scene is loaded when a test asks for its view.
  bool Ask(bool withCallback = true) {
    screens::ConfirmParameters p;
    p.Title = "Are you sure?";
    p.Description = "Are you sure you want to remove this photo?";
    if (withCallback) {
      p.OnYes = [this] { ++yes; };
      p.OnNo = [this] { ++no; };
    }
    const bool opened = opener.Open(std::move(p));
    Frames(2);
    return opened;
  }
  // Looked up afresh on each call, and null when the popup or its "View" object is not there. The
  // pointer is good only until the popup unloads.
  ConfirmView* View() {
    ui::Scene* popup = scenes.FindScene(screens::ScreenNames::ConfirmPopup);
    auto* object = popup ? popup->FindObject("View") : nullptr;
    return object ? object->GetComponent<ConfirmView>() : nullptr;
  }
  bool PopupOpen() { return scenes.FindScene(screens::ScreenNames::ConfirmPopup) != nullptr; }
  std::string Active() { return scenes.ActiveScene() ? scenes.ActiveScene()->Name() : ""; }
  // Goes through hit testing, unlike Press, so it also proves that the button can be reached on
  // the screen. A button at X 100 with width 200 is tapped at X 200.
  void TapCentre(ui::Button& button) {
    const auto r = button.Owner().Rect().ScreenRect();
    Tap({r.X + r.Width / 2, r.Y + r.Height / 2});
  }
};

TEST_F(ConfirmPopupTest, ShowsTheQuestionAndTakesTheParameters) {
  ASSERT_TRUE(Ask());
  EXPECT_EQ(Active(), "Confirm");
  EXPECT_FALSE(opener.Pending()) << "handed to the popup";
  ConfirmView* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->TitleText()->Content, "Are you sure?");
  EXPECT_EQ(view->DescriptionText()->Content, "Are you sure you want to remove this photo?");
  // Scaled by min(1080 / 1280, 1920 / 2272).
  EXPECT_FLOAT_EQ(view->Panel()->Rect().LocalScale.X, 1080.0f / 1280.0f);
  // Generous answers, well inside the screen.
  for (ui::Button* b : {view->YesButton(), view->NoButton(), view->CloseButton()}) {
    const auto r = b->Owner().Rect().ScreenRect();
    EXPECT_GE(r.Height, 100.0f) << b->Owner().Name;
    EXPECT_GE(r.X, 0.0f);
    EXPECT_LE(r.X + r.Width, 1080.0f);
  }
}

TEST_F(ConfirmPopupTest, YesRunsTheCallbackOnceAndCloses) {
  ASSERT_TRUE(Ask());
  ui::Button* yesButton = View()->YesButton();
  TapCentre(*yesButton);
  EXPECT_EQ(yes, 1);
  Frames(2);
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(Active(), "Below");
  // The screen below has the input again.
  Tap({540, 960});
  EXPECT_EQ(belowClicks, 1);
}

TEST_F(ConfirmPopupTest, ASecondYesBeforeTheUnloadDoesNothing) {
  ASSERT_TRUE(Ask());
  ConfirmView* view = View();
  // No frame runs between these presses, so the popup is still loaded for all three. The first
  // answer has to shut out the others, or `yes` would reach 2.
  view->YesButton()->Press();
  view->YesButton()->Press();
  view->NoButton()->Press();
  Frames(3);
  EXPECT_EQ(yes, 1);
  EXPECT_FALSE(PopupOpen());
  ASSERT_NE(scenes.FindScene("Below"), nullptr) << "only the popup was closed";
  EXPECT_EQ(Active(), "Below");
}

// No, the close button and Back answer no: only the no is told.
TEST_F(ConfirmPopupTest, EveryOtherWayOutAnswersNoAndCloses) {
  // Each way runs on a newly opened popup, and the counters are not reset in between: three ways
  // out leave `no` at 3.
  const std::vector<std::function<void(ConfirmView&)>> ways = {
      [this](ConfirmView& v) { TapCentre(*v.NoButton()); },
      [this](ConfirmView& v) { TapCentre(*v.CloseButton()); },
      [this](ConfirmView&) {
        // The key is only queued here; the frame that follows delivers it.
        input.AddKey("Escape");
        Frame();
      },
  };
  for (std::size_t i = 0; i < ways.size(); ++i) {
    ASSERT_TRUE(Ask()) << i;
    ways[i](*View());
    Frames(2);
    EXPECT_FALSE(PopupOpen()) << i;
    EXPECT_EQ(Active(), "Below") << i;
  }
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(no, 3);
  EXPECT_EQ(belowClicks, 0) << "taps on the popup never reach the screen below";
}

TEST_F(ConfirmPopupTest, YesWithoutACallbackStillCloses) {
  ASSERT_TRUE(Ask(false));
  View()->YesButton()->Press();
  Frames(2);
  EXPECT_FALSE(PopupOpen());
}

TEST_F(ConfirmPopupTest, TouchesOutsideThePanelDoNotReachTheScreenBelow) {
  ASSERT_TRUE(Ask());
  // The button of the screen below covers the whole screen, so this tap would be counted if it got
  // past the popup.
  Tap({40, 40});
  Frames(1);
  EXPECT_EQ(belowClicks, 0);
  EXPECT_TRUE(PopupOpen());
}

}  // namespace
}  // namespace tinfold::popups
