/*
 * Feeds scripted touches, keys, wheel, pan and text to a stage and checks which scene or control
 * answers. SetUp registers a Game and a Popup scene with the same content and opens Game;
 * OpenPopup stacks the other on top. Touches are judged by the click counts, back, wheel and pan
 * by the Counter of a scene. Input is queued on the input state and acts only when a frame runs.
 */
#include <gtest/gtest.h>

#include "ui/button.hpp"
#include "ui/graphic.hpp"
#include "ui/scroll_rect.hpp"
#include "ui/stage_fixture.hpp"
#include "ui/text.hpp"
#include "ui/text_field.hpp"

namespace tinfold::ui {
namespace {

class Counter : public Component, public SceneInputHandler {
 public:
  int Backs = 0, Wheels = 0, Pans = 0;
  // Claims the key. The unhandled case is reached by disabling this component.
  bool OnBack() override {
    ++Backs;
    return true;
  }
  void OnWheel(const platform::WheelStep&) override { ++Wheels; }
  void OnPan(const platform::PanStep&) override { ++Pans; }
};

// Each scene: a full-screen button named after the scene, counting its clicks.
class InputTest : public testing::StageFixture {
 protected:
  std::map<std::string, int> clicks;
  SceneManager& scenes = stage.Scenes();

  void SetUp() override {
    for (const char* name : {"Game", "Popup"}) {
      // The builder runs later, when the scene loads, so the loop variable is captured by value; a
      // reference to it would dangle by then.
      scenes.Register(name, [this, name](Scene& s) {
        auto& o = s.Root().CreateChild(name);
        o.Rect().Stretch();
        o.AddComponent<Image>();
        o.AddComponent<Button>().OnClick.AddListener([this, name] { ++clicks[name]; });
        o.AddComponent<Counter>();
      });
    }
    // A null builder makes Open skip registration and use the one made above.
    Open("Game", nullptr);
  }
  Scene& OpenPopup() {
    // An additive load leaves Game active, although Popup now takes the touches. The frame
    // completes the load, so the scene exists before the result of FindScene is dereferenced.
    scenes.LoadScene("Popup", LoadMode::Additive);
    Frame();
    return *scenes.FindScene("Popup");
  }
};

TEST_F(InputTest, OnlyTheTopmostSceneReceivesTouches) {
  Tap({540, 960});
  EXPECT_EQ(clicks["Game"], 1);
  Scene& popup = OpenPopup();
  Tap({540, 960});
  EXPECT_EQ(clicks["Game"], 1);
  EXPECT_EQ(clicks["Popup"], 1);
  // With the popup's hit-testing off, the scene below takes touches again.
  popup.SetHitTestingEnabled(false);
  Tap({540, 960});
  EXPECT_EQ(clicks["Game"], 2);
  EXPECT_EQ(clicks["Popup"], 1);
}

TEST_F(InputTest, APressThatEndsElsewhereOrTurnsIntoADragIsNoTap) {
  auto* button = scenes.ActiveScene()->FindObject("Game");
  // Centred at 400 × 400, the button covers x 340 to 740 and y 760 to 1160: a release at y 1300 is
  // off it, one at 1100 is on it.
  button->Rect().AnchorMin = button->Rect().AnchorMax = {0.5f, 0.5f};
  button->Rect().SizeDelta = {400, 400};
  Drag({540, 960}, {540, 1300}, 4);
  EXPECT_EQ(clicks["Game"], 0) << "released off the button";
  Drag({540, 960}, {540, 1100}, 4);
  EXPECT_EQ(clicks["Game"], 1) << "released on it: a button alone does not drag";
  Tap({100, 100});
  EXPECT_EQ(clicks["Game"], 1) << "outside the button";
  // Inside a scroll area the same movement scrolls and does not tap.
  auto& list = scenes.ActiveScene()->Root().CreateChild("list");
  list.Rect().Stretch();
  list.AddComponent<ScrollRect>();
  // The list is stretched over the whole root, so the button keeps its place on the screen.
  button->SetParent(list);
  Drag({540, 960}, {540, 1100}, 4);
  EXPECT_EQ(clicks["Game"], 1);
  Drag({540, 960}, {545, 965}, 2);
  EXPECT_EQ(clicks["Game"], 2) << "a wobble under the drag threshold is still a tap";
}

TEST_F(InputTest, TouchesThatBeganBelowAPopupStopReachingIt) {
  input.PointerDown(0, {540, 960});
  // Delivers the press to Game before the popup load is even requested.
  Frame();
  OpenPopup();
  input.PointerUp(0, {540, 960});
  Frame();
  // Neither side may click: Game no longer has the touches at release, and Popup never saw the
  // press begin.
  EXPECT_EQ(clicks["Game"], 0);
  EXPECT_EQ(clicks["Popup"], 0);
}

TEST_F(InputTest, PressSelectsTheControlUnderTheFirstFinger) {
  input.PointerDown(0, {540, 960});
  Frame();
  // No release has happened yet, so selection comes with the press and not with the click.
  EXPECT_EQ(stage.Events().Selected(), scenes.ActiveScene()->FindObject("Game"));
}

TEST_F(InputTest, EscapeWheelAndPanGoToTheActiveScene) {
  Scene& popup = OpenPopup();
  auto* game = scenes.FindScene("Game")->FindObject("Game")->GetComponent<Counter>();
  auto* top = popup.FindObject("Popup")->GetComponent<Counter>();
  input.AddKey("Escape");
  input.AddWheel({{540, 960}, 1});
  input.AddPan({{540, 960}, {10, 0}, true, false});
  Frame();
  EXPECT_EQ(game->Backs, 1) << "the popup is not yet active";
  scenes.SetActiveScene(popup);
  input.AddKey("Escape");
  // Return goes in the same frame as Escape; a count of 1 shows that it is not taken for a back
  // key.
  input.AddKey("Return");
  Frame();
  EXPECT_EQ(top->Backs, 1);
  EXPECT_EQ(game->Wheels, 1);
  EXPECT_EQ(game->Pans, 1);
}

TEST_F(InputTest, UnhandledBackIsReported) {
  scenes.ActiveScene()->FindObject("Game")->GetComponent<Counter>()->SetEnabled(false);
  int unhandled = 0;
  stage.Events().OnUnhandledBack = [&] { ++unhandled; };
  input.AddKey("Escape");
  Frame();
  EXPECT_EQ(unhandled, 1);
}

TEST_F(InputTest, ATextFieldTakesTypingOnlyWhileFocused) {
  auto& o = scenes.ActiveScene()->Root().CreateChild("Field");
  auto& field = o.AddComponent<TextField>();
  auto& label = o.AddComponent<Text>();
  field.Label = &label;
  field.Placeholder = "Search";
  field.MaxLength = 6;
  std::vector<std::string> told;
  field.OnValueChanged.AddListener([&](const std::string& v) { told.push_back(v); });
  // Queues text and an optional key for the same frame, then runs it.
  auto type = [&](std::string_view text, const char* key = nullptr) {
    input.AddText(text);
    if (key) input.AddKey(key);
    Frame();
  };
  type("ab");
  EXPECT_EQ(field.Value(), "");
  EXPECT_EQ(label.Content, "Search");
  field.Focus(true);
  type("c<b>\x01", "C");
  EXPECT_EQ(field.Value(), "cb") << "markup and control characters are not typed";
  type("\xC3\xA9\xC3\xA9\xC3\xA9");  // three two-byte letters, one over the length
  // The limit of 6 counts bytes: 2 for "cb" plus 2 + 2 for two letters. A third would make 8,
  // though only 5 characters.
  EXPECT_EQ(field.Value(), "cb\xC3\xA9\xC3\xA9");
  type("", "Backspace");
  EXPECT_EQ(field.Value(), "cb\xC3\xA9") << "a whole character goes";
  type("", "Return");
  EXPECT_FALSE(field.Focused());
  type("x", "Backspace");
  EXPECT_EQ(field.Value(), "cb\xC3\xA9");
  // One report per frame that changed the value, not one per character; the unfocused typing and
  // Return add none.
  EXPECT_EQ(told, (std::vector<std::string>{"cb", "cb\xC3\xA9\xC3\xA9", "cb\xC3\xA9"}));
  // A press outside the field ends the typing too.
  o.Rect().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  field.Focus(true);
  // The field spans y 910 to 1010, so 1000 is just inside.
  Tap({540, 1000});
  EXPECT_TRUE(field.Focused()) << "a press on the field keeps it";
  Tap({100, 100});
  EXPECT_FALSE(field.Focused());
  // Both taps also click the full-screen button, the one over the field included.
  EXPECT_EQ(clicks["Game"], 2);
}

}  // namespace
}  // namespace tinfold::ui
