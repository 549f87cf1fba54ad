/*
 * Drives the controls on a test stage with simulated pointers and simulated time, then reads back
 * positions, active flags, texts and running tweens. ControlsTest opens an empty scene to which
 * each test adds its widgets, while MultiTouchTest builds a scroll area instead. Pointer changes
 * and state changes take effect when frames run, so the tests call Frame, Seconds or Drag before
 * they look at the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/auto_scroll.hpp"
#include "controls/fps_display.hpp"
#include "controls/multi_touch_scroll_rect.hpp"
#include "controls/panel_animation.hpp"
#include "controls/text_info.hpp"
#include "controls/toggle_ex.hpp"
#include "ui/canvas_group.hpp"
#include "ui/stage_fixture.hpp"
#include "ui/widgets.hpp"

namespace tinfold::controls {
namespace {

using ui::Vec2;

class ControlsTest : public testing::StageFixture {
 protected:
  ui::SceneObject& Root() { return stage.Scenes().ActiveScene()->Root(); }
  void SetUp() override {
    Open("Game", [](ui::Scene&) {});
  }
};

// A 1000 × 1000 picture area with 3000 × 3000 of content, centred on the screen.
class MultiTouchTest : public ControlsTest {
 protected:
  // Belongs to the scene, which creates it; the fixture just points at it. The builder in SetUp
  // must have run before a test uses it.
  MultiTouchScrollRect* scroll = nullptr;
  void SetUp() override {
    Open("Game", [this](ui::Scene& s) {
      auto& area = s.Root().CreateChild("area");
      area.Rect().SizeDelta = {1000, 1000};
      auto& viewport = area.CreateChild("viewport");
      viewport.Rect().Stretch();
      auto& content = viewport.CreateChild("content");
      // Leaves (3000 - 1000) / 2 = 1000 units of travel to each side, so the moves in these tests
      // stay clear of the edges.
      content.Rect().SizeDelta = {3000, 3000};
      scroll = &area.AddComponent<MultiTouchScrollRect>();
      scroll->Viewport = &viewport;
      scroll->Content = &content;
    });
  }
  Vec2 Position() const { return scroll->Content->Rect().AnchoredPosition; }
};

TEST_F(MultiTouchTest, SecondFingerHoldsTheContentAndLiftingItResumes) {
  // The last argument keeps the finger down after the move, so pointer 0 can go on from x = 600
  // below.
  Drag({540, 960}, {600, 960}, 3, 0, false);
  EXPECT_TRUE(scroll->IsDrag);
  EXPECT_NEAR(Position().X, 60, 0.01f);
  input.PointerDown(1, {300, 900});
  Frame();
  // The fingers spread by 20 units a frame each, which takes finger 0 from 600 to 700 while the
  // content must stay at 60.
  for (int i = 1; i <= 5; ++i) {
    input.PointerMove(0, {600 + 20.0f * static_cast<float>(i), 960});
    input.PointerMove(1, {300 - 20.0f * static_cast<float>(i), 900});
    Frame();
  }
  EXPECT_NEAR(Position().X, 60, 0.01f) << "two fingers: no scrolling";
  input.PointerUp(1, {200, 900});
  Frame();
  // Finger 0 stood at 700 when the other lifted, so this adds 50 to the 60 from before. Measured
  // from where the drag began, the content would jump to 750 - 540 = 210.
  input.PointerMove(0, {750, 960});
  Frame();
  EXPECT_NEAR(Position().X, 110, 0.01f) << "resumed from where the finger was, no jump";
  input.PointerUp(0, {750, 960});
  Frame();
  EXPECT_FALSE(scroll->IsDrag);
  EXPECT_EQ(scroll->pid, MultiTouchScrollRect::NoPointer);
}

TEST_F(MultiTouchTest, InactiveAreaAndWheelDoNotScroll) {
  scroll->ScrollActive = false;
  Drag({540, 960}, {700, 960}, 3, 0, false);
  EXPECT_EQ(Position().X, 0);
  EXPECT_FALSE(scroll->IsDrag);
  scroll->OnScroll({{540, 960}, 3});
  EXPECT_EQ(Position().Y, 0);
}

TEST_F(ControlsTest, PanelShownTwiceAnimatesOnceToItsStart) {
  auto& panel = Root().CreateChild("panel");
  auto& anim = panel.AddComponent<PanelAnimation>();
  anim.start = {0, 100};
  anim.end = {0, -500};
  anim.Show(false);
  EXPECT_EQ(stage.Tweens().Count(), 0u) << "already closed";
  anim.Show(true);
  anim.Show(true);
  EXPECT_EQ(stage.Tweens().Count(), 1u);
  Seconds(0.2);
  // The panel moves from where it stands, 0, towards `start` at 100, which makes 50 half-way. Had
  // it set out from `end`, half-way would be -200.
  EXPECT_NEAR(panel.Rect().LocalPosition().Y, 50, 5) << "in-out: half-way at half time";
  Seconds(0.3);
  EXPECT_NEAR(panel.Rect().LocalPosition().Y, 100, 1e-3f);
  anim.Show(false);
  Seconds(0.1);
  anim.Show(true);  // reversing mid-way stops the closing animation
  EXPECT_EQ(stage.Tweens().Count(), 1u);
  Seconds(0.5);
  EXPECT_NEAR(panel.Rect().LocalPosition().Y, 100, 1e-3f);
}

TEST_F(ControlsTest, AutoScrollTurnsPagesAndASwipeRestartsTheCount) {
  auto& pager = ui::widgets::PagerView(Root(), "carousel", {1000, 600});
  for (int i = 0; i < 3; ++i) pager.Content->CreateChild("page");
  std::vector<int> visited;
  std::vector<double> times;
  pager.OnSelectionChangeEnd.AddListener([&](int p) {
    visited.push_back(p);
    times.push_back(scheduler.Time());
  });
  Frame();  // the pager starts on page 0
  auto& carousel = Root().CreateChild("timer").AddComponent<AutoScroll>();
  carousel.pager = &pager;
  carousel.time = 5;
  // Forgets whatever the first frame reported, so both lists hold just the turns that follow.
  visited.clear();
  times.clear();
  // Four turns of about 5.5 s need some 22 s. The 60 s bound ends the loop if the pages stop
  // turning.
  const double begin = scheduler.Time();
  while (visited.size() < 4 && scheduler.Time() < 60) Frame();
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1}));
  // Each turn starts 5 s after the last settle; the glide itself takes under a second.
  EXPECT_NEAR(times[0] - begin, 5.5, 0.5);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 5.5, 0.5);
  // The player swipes back to page 0 after 2 s: the next turn comes 5 s after it settles.
  Seconds(2);
  // A swipe to the right goes back one page, from page 1, the last one visited, to page 0.
  Drag({300, 960}, {800, 960}, 5);
  Seconds(1.5);
  EXPECT_EQ(pager.CurrentPage(), 0);
  // The timer had already counted about 2 s before the swipe, so a value below 1.5 means that it
  // started again.
  EXPECT_LT(carousel.totalTime, 1.5f);
  // 1.5 + 3 = 4.5 s after the swipe is too early for a turn; the further 2.5 s make 7 s, which is
  // past it.
  Seconds(3);
  EXPECT_EQ(pager.CurrentPage(), 0);
  Seconds(2.5);
  EXPECT_EQ(pager.CurrentPage(), 1);
}

TEST_F(ControlsTest, ToggleExShowsTheLookOfTheToggleState) {
  auto& toggle = ui::widgets::PillToggle(Root(), "completed");
  auto& normal = toggle.Owner().CreateChild("normal");
  auto& active = toggle.Owner().CreateChild("active");
  auto& look = toggle.Owner().AddComponent<ToggleEx>();
  look.normal = &normal;
  look.active = &active;
  Frame();
  EXPECT_TRUE(normal.ActiveSelf());
  EXPECT_FALSE(active.ActiveSelf());
  toggle.Press();
  Frame();
  EXPECT_FALSE(normal.ActiveSelf());
  EXPECT_TRUE(active.ActiveSelf());
  // No change is announced here, yet the look must still follow, so it has to depend on the
  // toggle's state and not on a notification.
  toggle.SetIsOnWithoutNotify(false);
  Frame();
  EXPECT_TRUE(normal.ActiveSelf());
}

TEST_F(ControlsTest, TextInfoMeasuresWithTheTextsSettings) {
  auto& text = ui::widgets::Label(Root(), "tab", "Animals", 40);
  auto& info = text.Owner().AddComponent<TextInfo>();
  // The recording graphics measures half an em per character.
  EXPECT_EQ(info.GetSize("abcd"), (Vec2{80, 40}));
  // Seven characters of half of 40 give 7 × 20 = 140. AutoSize also gives this size to the text's
  // own rect, as the next check shows.
  EXPECT_EQ(info.AutoSize(), (Vec2{140, 40}));
  EXPECT_EQ(text.Owner().Rect().Size(), (Vec2{140, 40}));
}

TEST_F(ControlsTest, FpsDisplaySmoothsTheFrameTime) {
  EXPECT_EQ(FPSDisplay::Format(1.0f / 60), "16.7 ms (60 fps)");
  auto& text = ui::widgets::Label(Root(), "fps", "");
  auto& fps = text.Owner().AddComponent<FPSDisplay>();
  Frame();
  // Each frame moves the value a tenth of the way to the latest frame time, here from 0. After 5
  // s, about 300 frames, the rest of the gap has vanished and the text reads the true rate.
  EXPECT_NEAR(fps.deltaTime, (1.0f / 60) * 0.1f, 1e-6f);
  Seconds(5);
  EXPECT_EQ(text.Content, "16.7 ms (60 fps)");
}

}  // namespace
}  // namespace tinfold::controls
