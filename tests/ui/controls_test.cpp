/*
 * Drives toggles, a slider and a button directly in a bare scene, without a stage or real input,
 * and checks their state and the events they send. Listeners append to vectors, so both the order
 * of events and the absence of one can be compared. A separate test converts colours to HSV and
 * back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/button.hpp"
#include "ui/color_picker.hpp"
#include "ui/scene.hpp"
#include "ui/slider.hpp"
#include "ui/toggle.hpp"

namespace tinfold::ui {
namespace {

class ControlsTest : public ::testing::Test {
 protected:
  Scene scene{"Test", nullptr, {1080, 1920}};
  // Bound to the scene above, so it has to be declared after it: members are initialised in that
  // order.
  SceneObject& root = scene.Root();
  void SetUp() override { scene.Wake(); }
};

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
  auto& group = root.CreateChild("tabs").AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> events;
  for (int i = 0; i < 3; ++i) {
    auto& t = root.CreateChild("tab" + std::to_string(i)).AddComponent<Toggle>();
    t.SetGroup(&group);
    t.OnValueChanged.AddListener(
        [&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(&t);
  }
  toggles[0]->SetIsOn(true);
  toggles[2]->Press();
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[2]->IsOn());
  toggles[2]->Press();  // the one that is on stays on
  EXPECT_TRUE(toggles[2]->IsOn());
  // Pressing the third toggle switches the first one off before it reports itself on. The repeated
  // press adds no event.
  EXPECT_EQ(events, (std::vector<std::string>{"0+", "0-", "2+"}));
  // Skips the listeners but not the group, which still has to learn of its new active toggle.
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(group.ActiveToggle(), toggles[1]);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(ControlsTest, ToggleShowsItsCheckmarkAndRespectsInteractable) {
  auto& o = root.CreateChild("like");
  auto& mark = o.CreateChild("on");
  auto& t = o.AddComponent<Toggle>();
  t.Checkmark = &mark;
  t.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark.ActiveSelf());
  t.Press();
  EXPECT_TRUE(mark.ActiveSelf());
  t.Interactable = false;
  t.Press();
  EXPECT_TRUE(t.IsOn());
}

TEST_F(ControlsTest, SliderClampsRoundsAndMovesItsFill) {
  auto& o = root.CreateChild("size");
  auto& fill = o.CreateChild("fill");
  auto& s = o.AddComponent<Slider>();
  s.Fill = &fill;
  s.MinValue = 0;
  s.MaxValue = 3;
  s.WholeNumbers = true;
  std::vector<float> seen;
  s.OnValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s.SetValue(1.6f);
  // Above MaxValue, so it is clamped to 3; the 1.6 before it was rounded to 2.
  s.SetValue(9);
  s.SetValue(3);  // unchanged: no event
  EXPECT_EQ(seen, (std::vector<float>{2, 3}));
  // The fill's right anchor is the value's share of the range: 3 of 3 gives 1.
  EXPECT_EQ(fill.Rect().AnchorMax.X, 1);
  s.SetValueWithoutNotify(0);
  EXPECT_EQ(fill.Rect().AnchorMax.X, 0);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ControlsTest, SmallButtonsGetAGenerousTouchArea) {
  auto& o = root.CreateChild("close");
  o.Rect().SizeDelta = {60, 60};
  auto& b = o.AddComponent<Button>();
  // The button is 60 wide and would end 30 from its centre. Widened to 120 it reaches 60, so 55
  // hits and 65 misses. At 400 wide its own edge at 200 counts.
  EXPECT_TRUE(b.HitTest(55, 0)) << "within 120 units across";
  EXPECT_FALSE(b.HitTest(65, 0));
  o.Rect().SizeDelta = {400, 200};
  EXPECT_TRUE(b.HitTest(199, 99));
  EXPECT_FALSE(b.HitTest(201, 0));
}

TEST(ColorTest, HsvRoundTripsAndKnownColours) {
  // Black and grey have no hue of their own, yet must survive the round trip. Alpha is passed
  // separately to HsvToRgb.
  const Color colours[] = {{1, 0, 0, 1},
                           {0.2f, 0.6f, 0.4f, 1},
                           {0.9f, 0.9f, 0.1f, 0.5f},
                           {0, 0, 0, 1},
                           {0.5f, 0.5f, 0.5f, 1}};
  for (const Color c : colours) {
    const Color back = HsvToRgb(RgbToHsv(c), c.A);
    EXPECT_NEAR(back.R, c.R, 1e-5f);
    EXPECT_NEAR(back.G, c.G, 1e-5f);
    EXPECT_NEAR(back.B, c.B, 1e-5f);
  }
  // Hue runs from 0 to 1, not in degrees: blue at 240 of 360 is 2/3.
  EXPECT_NEAR(RgbToHsv({0, 0, 1, 1}).H, 2.0f / 3, 1e-5f);
}

}  // namespace
}  // namespace tinfold::ui
