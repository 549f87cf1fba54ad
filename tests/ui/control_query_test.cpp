/*
 * Checks that controls can be listed, found and pressed by name only when a player could use them.
 * Before each test the fixture opens a scene with two usable controls and four that are disabled,
 * inactive, fully faded or off the screen. A listener on the back button counts in backClicks,
 * which shows that a press reaches the same event as a tap.
 */
#include <gtest/gtest.h>

#include "ui/canvas_group.hpp"
#include "ui/control_query.hpp"
#include "ui/stage_fixture.hpp"
#include "ui/widgets.hpp"

namespace tinfold::ui {
namespace {

class ControlQueryTest : public testing::StageFixture {
 protected:
  int backClicks = 0;
  void SetUp() override {
    Open("Game", [this](Scene& s) {
      auto& back = widgets::TextButton(s.Root(), "back", "Back", {400, 160});
      back.Owner().Rect().Place({0, 1}, {0, 0}, {400, 160});
      back.OnClick.AddListener([this] { ++backClicks; });
      widgets::PillToggle(s.Root(), "like");
      widgets::TextButton(s.Root(), "disabled", "No").Interactable = false;
      auto& hidden = widgets::TextButton(s.Root(), "hidden", "Hidden");
      hidden.Owner().SetActive(false);
      auto& faded = s.Root().CreateChild("faded");
      // The button below is itself active and interactable; only its parent's alpha rules it out,
      // so a query has to take ancestors into account.
      faded.AddComponent<CanvasGroup>().Alpha = 0;
      widgets::TextButton(faded, "ghost", "Ghost");
      auto& off = widgets::TextButton(s.Root(), "offscreen", "Off");
      off.Owner().Rect().AnchoredPosition = {5000, 0};
    });
  }
};

TEST_F(ControlQueryTest, ListsVisibleInteractableControlsWithScreenRectangles) {
  const auto list = ListControls(stage);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "back");
  EXPECT_EQ(list[0].Kind, "button");
  EXPECT_EQ(list[0].ScreenRect, (platform::RectF{0, 0, 400, 160}));
  EXPECT_EQ(list[1].Name, "like");
  EXPECT_EQ(list[1].Kind, "toggle");
}

TEST_F(ControlQueryTest, PressActsLikeATapAndOnlyOnListedControls) {
  EXPECT_TRUE(PressControl(stage, "back"));
  EXPECT_EQ(backClicks, 1);
  EXPECT_FALSE(PressControl(stage, "hidden"));
  EXPECT_FALSE(PressControl(stage, "nothing"));
  // Controls of a scene below a popup are out of reach.
  stage.Scenes().Register("Popup", [](Scene& s) { widgets::TextButton(s.Root(), "ok", "OK"); });
  // Additive loading keeps the Game scene, so "back" still exists and is refused only because the
  // popup covers it.
  stage.Scenes().LoadScene("Popup", LoadMode::Additive);
  Frame();
  EXPECT_FALSE(PressControl(stage, "back"));
  EXPECT_TRUE(FindControl(stage, "ok"));
}

}  // namespace
}  // namespace tinfold::ui
