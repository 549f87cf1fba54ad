// The tutorial's phases on a recording view: their order, the taps each one ignores,
// the second step that needs no tap, the continue button's time and what it stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engagement/recorded_analytics.hpp"
#include "loading/entry_controller.hpp"
#include "platform/manual_scheduler.hpp"
#include "platform/memory_preferences.hpp"
#include "popups/tutorial/tutorial_controller.hpp"
#include "screens/recording_opener.hpp"

namespace tinfold::popups {
namespace {

using Phase = TutorialController::Phase;

// Indexes the table by the enumerator's number, so the texts must stand in the order in which
// TutorialTarget declares its values. A target added there without a text here would read past the
// end of the array.
const char* Name(TutorialTarget t) {
  const char* names[] = {"FillTool", "BombTool", "Cell1", "Cell2", "Cell3"};
  return names[static_cast<int>(t)];
}

class RecordingView final : public ITutorialView {
 public:
  void Focus(TutorialTarget t, double wait, std::function<void()> done) override {
    // std::to_string gives six decimals, so 1.8 becomes "1.800000" and the first three characters
    // leave "1.8". A wait of 10 or more would lose its decimals here.
    calls.push_back(std::string("focus ") + Name(t) + " " + std::to_string(wait).substr(0, 3));
    // The callback is kept and not called, so the focus lasts until a test ends it through
    // EndFocus.
    ended = std::move(done);
  }
  void Pulse(TutorialTarget t) override { calls.push_back(std::string("pulse ") + Name(t)); }
  void StopAnimation() override { calls.push_back("stop"); }
  void MoveRingAndHand(TutorialTarget t) override {
    calls.push_back(std::string("move ") + Name(t));
  }
  void ShowHand(TutorialTarget t) override { calls.push_back(std::string("hand ") + Name(t)); }
  void HideHand() override { calls.push_back("hide hand"); }
  void ShowTooltip(TutorialTool t, bool on) override {
    calls.push_back(std::string(t == TutorialTool::Fill ? "fill" : "bomb") + " tooltip " +
                    (on ? "on" : "off"));
  }
  void ShowSelected(TutorialTool t, bool on) override {
    calls.push_back(std::string(t == TutorialTool::Fill ? "fill" : "bomb") + " selected " +
                    (on ? "on" : "off"));
  }
  void ShowHeader(int step) override { calls.push_back("header " + std::to_string(step)); }
  void ShowPicture(int painted) override { calls.push_back("picture " + std::to_string(painted)); }
  void ClearHighlight() override { calls.push_back("clear"); }
  void ShowCompletion() override { calls.push_back("completion"); }
  void ShowContinue() override { calls.push_back("continue"); }

  // Matches the whole text of a call, at any place in the record since it was last cleared.
  bool Saw(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  std::vector<std::string> calls;
  std::function<void()> ended;
};

// One tutorial on a recording view, walked by the player's taps and the ends of its
// focus animations.
struct Tutorial {
  // Awake comes before any step of the walk; it is what logs tutorial_begin.
  Tutorial() { controller.Awake(); }

  void EndFocus() {
    ASSERT_TRUE(view.ended) << "no focus animation runs";
    // The slot is emptied before the callback runs. A focus started from inside the callback
    // therefore stays stored, and ending the same focus twice fails the check above.
    std::exchange(view.ended, {})();
  }
  // The steps of the walk, in order; each is what moves the phase on.
  std::vector<std::function<void()>> Walk() {
    // The steps refer to this Tutorial's own controller and view, so the list may outlive this
    // call but not the Tutorial. Step number i is the one that leaves the i-th phase at which the
    // walk can stop.
    auto& c = controller;
    return {[&c] { c.Begin(); },    [this] { EndFocus(); }, [&c] { c.OnFill(); },
            [&c] { c.OnPaint1(); }, [this] { EndFocus(); }, [&c] { c.OnPaint2(); },
            [this] { EndFocus(); }, [&c] { c.OnBomb(); },   [&c] { c.OnPaint3(); }};
  }
  void WalkTo(Phase phase) {
    // The walk starts from Begin, so this is for a fresh Tutorial only. The phase is compared
    // before each step: for Phase::None nothing runs, for Phase::AnimEnd1 two steps run.
    for (auto& step : Walk()) {
      if (controller.CurrentPhase() == phase) return;
      step();
    }
    // Reached when the steps are used up. That is right for Congratulation, which the last step
    // enters; AnimEnd2 would fail here, because the walk never rests in it.
    ASSERT_EQ(controller.CurrentPhase(), phase);
  }

  platform::ManualScheduler frames;
  platform::MemoryPreferences preferences;
  engagement::RecordedAnalytics analytics;
  screens::RecordingOpener opener;
  RecordingView view;
  // Declared last, so that the view and the services handed to it are built before it and
  // destroyed after it.
  TutorialController controller{view, {preferences, &analytics, opener, frames}};
};

TEST(TutorialControllerTest, WalkGoesThroughThePhasesInOrderAndPhaseFivePassesAtOnce) {
  Tutorial t;
  // No step has run yet, so this event comes from Awake and not from Begin.
  EXPECT_EQ(t.analytics.Events(),
            (std::vector<engagement::RecordedAnalytics::Event>{{"tutorial_begin", {}, {}}}));
  std::vector<Phase> seen;
  for (auto& step : t.Walk()) {
    step();
    seen.push_back(t.controller.CurrentPhase());
  }
  // The end of the second focus goes through AnimEnd2 straight to Step2: no second tap
  // on the fill tool.
  EXPECT_EQ(seen, (std::vector<Phase>{Phase::AnimStart1, Phase::AnimEnd1, Phase::Step1,
                                      Phase::AnimStart2, Phase::Step2, Phase::AnimStart3,
                                      Phase::AnimEnd3, Phase::Step3, Phase::Congratulation}));
}

TEST(TutorialControllerTest, EachStepShowsWhatLeadsToTheNextTap) {
  struct Case {
    Phase from;
    std::vector<std::string> calls;  // what the step into the next phase shows
  };
  // Row i belongs to step i of Walk, so rows and steps must be kept in the same order. The row
  // from AnimStart2 holds the calls of two phase changes, as AnimEnd2 is passed within one step;
  // that is why "header 0" stands in it twice.
  const std::vector<Case> cases = {
      {Phase::None, {"focus FillTool 1.8"}},
      {Phase::AnimStart1, {"hand FillTool", "fill tooltip on", "pulse FillTool"}},
      {Phase::AnimEnd1, {"fill selected on", "fill tooltip off", "move Cell1", "pulse Cell1"}},
      {Phase::Step1, {"header 1", "picture 1", "hide hand", "stop", "focus Cell2 1.4"}},
      {Phase::AnimStart2,
       {"hand FillTool", "header 0", "pulse FillTool", "header 0", "move Cell2", "pulse Cell2"}},
      {Phase::Step2, {"picture 2", "hide hand", "header 2", "stop", "focus BombTool 1.4"}},
      {Phase::AnimStart3, {"hand BombTool", "header 0", "bomb tooltip on", "pulse BombTool"}},
      {Phase::AnimEnd3,
       {"header 0", "move Cell3", "bomb tooltip off", "fill selected off", "bomb selected on",
        "pulse Cell3"}},
      {Phase::Step3, {"stop", "picture 3", "hide hand", "clear", "header 3"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Tutorial t;
    t.WalkTo(cases[i].from);
    // Forgets what the way to the phase recorded, so only the single step below is compared,
    // including the order of its calls. For i = 4, four steps lead to AnimStart2 and step 4 ends
    // the second focus.
    t.view.calls.clear();
    t.Walk()[i]();
    EXPECT_EQ(t.view.calls, cases[i].calls) << "from phase " << static_cast<int>(cases[i].from);
  }
}

TEST(TutorialControllerTest, TapsThatDoNotFitThePhaseDoNothing) {
  struct Case {
    Phase phase;
    const char* tap;
    std::function<void(TutorialController&)> press;
  };
  // Most of these taps are right in some other phase, so each row shows that the controller looks
  // at its phase and not only at which button was pressed.
  const std::vector<Case> cases = {
      {Phase::AnimStart1, "fill tool", [](auto& c) { c.OnFill(); }},
      {Phase::AnimEnd1, "cell 1 before its tool", [](auto& c) { c.OnPaint1(); }},
      {Phase::AnimEnd1, "bomb tool", [](auto& c) { c.OnBomb(); }},
      {Phase::Step1, "cell 2", [](auto& c) { c.OnPaint2(); }},
      {Phase::AnimStart2, "fill tool during the focus", [](auto& c) { c.OnFill(); }},
      {Phase::AnimStart2, "cell 2 during the focus", [](auto& c) { c.OnPaint2(); }},
      {Phase::Step2, "bomb tool", [](auto& c) { c.OnBomb(); }},
      {Phase::AnimEnd3, "cell 3 before its tool", [](auto& c) { c.OnPaint3(); }},
      {Phase::Step3, "fill tool", [](auto& c) { c.OnFill(); }},
      {Phase::Congratulation, "cell 3 again", [](auto& c) { c.OnPaint3(); }},
      {Phase::Congratulation, "continue before it shows", [](auto& c) { c.OnContinue(); }},
  };
  // Each row gets a Tutorial of its own, so a tap that wrongly moved one on could not hide a fault
  // in the next row.
  for (const auto& c : cases) {
    Tutorial t;
    t.WalkTo(c.phase);
    t.view.calls.clear();
    c.press(t.controller);
    EXPECT_EQ(t.controller.CurrentPhase(), c.phase) << c.tap;
    EXPECT_TRUE(t.view.calls.empty()) << c.tap;
    EXPECT_TRUE(t.opener.Opened.empty()) << c.tap;
  }
}

TEST(TutorialControllerTest, ContinueShowsFiveSecondsAfterTheThirdCell) {
  Tutorial t;
  t.WalkTo(Phase::Congratulation);
  // Walking takes no scheduler time, so the clock starts at the third cell's tap. The checks fall
  // at 1.95, 2.05, 4.9 and 5 seconds: the completion comes at about two seconds and the button
  // about three seconds later.
  t.frames.Advance(1.95);
  EXPECT_FALSE(t.view.Saw("completion"));
  t.frames.Advance(0.1);
  EXPECT_TRUE(t.view.Saw("completion"));
  EXPECT_TRUE(t.view.Saw("header 0"));
  t.frames.Advance(2.85);
  EXPECT_FALSE(t.view.Saw("continue"));
  EXPECT_FALSE(t.controller.ContinueShown());
  t.frames.Advance(0.1);
  EXPECT_TRUE(t.view.Saw("continue"));
  EXPECT_TRUE(t.controller.ContinueShown());
}

TEST(TutorialControllerTest, ContinueStoresTheGameLogsTheEndAndLoadsOnce) {
  Tutorial t;
  t.WalkTo(Phase::Congratulation);
  // Just past the five seconds; before the button shows, OnContinue does nothing.
  t.frames.Advance(5.1);
  t.controller.OnContinue();
  // The second tap must add neither another tutorial_complete nor another scene, which the exact
  // lists below check.
  t.controller.OnContinue();
  EXPECT_EQ(t.preferences.GetString("game", ""), "tinfold");
  EXPECT_EQ(t.analytics.Events(), (std::vector<engagement::RecordedAnalytics::Event>{
                                      {"tutorial_begin", {}, {}}, {"tutorial_complete", {}, {}}}));
  EXPECT_EQ(t.opener.Opened, std::vector<std::string>{"Loading"});
  // The stored "game" value is what turns the next start away from the tutorial.
  EXPECT_EQ(content::EntryController::NextScene(t.preferences), std::string("Loading"));
}

TEST(TutorialControllerTest, TutorialLeftBeforeContinueShowsAgainAtTheNextStart) {
  Tutorial t;
  t.WalkTo(Phase::Congratulation);
  // Four seconds lie after the completion but before the button, so the whole walk is done and
  // still nothing has been stored.
  t.frames.Advance(4);
  EXPECT_FALSE(t.preferences.Has("game"));
  EXPECT_EQ(content::EntryController::NextScene(t.preferences), std::string("Tutorial"));
}

}  // namespace
}  // namespace tinfold::popups
