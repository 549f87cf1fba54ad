// The scene "Tutorial" on the toolkit without a screen: the ring and the hand on their
// targets at both screen shapes and through a resize, and the continue button's time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engagement/recorded_analytics.hpp"
#include "platform/manual_scheduler.hpp"
#include "platform/memory_preferences.hpp"
#include "popups/tutorial/tutorial_scene.hpp"
#include "popups/tutorial/tutorial_view.hpp"
#include "ui/button.hpp"
#include "ui/graphic.hpp"
#include "ui/recording_graphics.hpp"
#include "ui/scene.hpp"
#include "ui/stage.hpp"

namespace tinfold::popups {
namespace {

using Phase = TutorialController::Phase;

// Loads the real scene on a stage with no graphics and moves time by hand in frames of 1/60
// second. The tests press buttons by name and measure rectangles on the screen, so layout,
// animation and controller are checked together.
class TutorialSceneTest : public ::testing::Test {
 protected:
  TutorialSceneTest() {
    RegisterTutorialScene(opener, platform);
    // An empty scene under this name gives the continue button something to open.
    opener.Register("Loading", [](ui::Scene&) {});
    opener.LoadScene("Tutorial");
    Advance(0.1);
  }

  void Advance(double seconds) {
    // The small margin keeps rounding from adding a frame: Advance(1.0 / 60) runs exactly one and
    // Advance(0.1) six. The scheduler ticks first, so a timer that falls due acts before the stage
    // updates in the same frame.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
      scheduler.Tick(1.0 / 60);
      stage.Update(1.0 / 60);
    }
  }
  TutorialView& View() {
    auto* view = stage.Scenes().ActiveScene()->Root().GetComponentInChildren<TutorialView>();
    EXPECT_NE(view, nullptr);
    return *view;
  }
  Phase CurrentPhase() { return View().Controller()->CurrentPhase(); }
  void Press(const std::string& name) {
    auto* o = stage.Scenes().ActiveScene()->Root().FindDescendant(name);
    ASSERT_NE(o, nullptr) << name;
    // Calls the button directly, without a pointer position, then runs one frame so that the
    // effects of the tap are in place when the caller looks.
    o->GetComponent<ui::Button>()->Press();
    Advance(1.0 / 60);
  }
  static ui::Vec2 Centre(const ui::SceneObject& o) {
    // Going through the local rectangle's centre makes the result independent of where the
    // object's pivot lies.
    return o.Rect().LocalToWorld().Apply(o.Rect().LocalRect().Center());
  }
  // The ring centred on the target and between 1 and 1.2 times its size on screen;
  // the hand touching it from below.
  void ExpectOn(TutorialTarget target, const char* when) {
    auto& view = View();
    const auto& ring = *view.Ring();
    const auto& box = *view.TargetObject(target);
    const ui::Vec2 a = Centre(ring), b = Centre(box);
    EXPECT_NEAR(a.X, b.X, 0.5f) << when;
    EXPECT_NEAR(a.Y, b.Y, 0.5f) << when;
    // Widths are compared as they appear on screen, so any scaling of the ring or its parents
    // counts. The limits below leave 0.01 of slack at both ends of the pulse.
    const float ratio = ring.Rect().ScreenRect().Width / box.Rect().ScreenRect().Width;
    EXPECT_GE(ratio, 0.99f) << when;
    EXPECT_LE(ratio, 1.21f) << when;
    ASSERT_TRUE(view.HandShown()) << when;
    // Y grows downwards on the screen. The hand's top edge has to lie strictly between the
    // target's top and bottom: for a target at Y 100 with height 50, between 100 and 150.
    const auto hand = view.Hand()->Rect().ScreenRect();
    const auto aim = box.Rect().ScreenRect();
    EXPECT_LT(hand.Y, aim.Y + aim.Height) << when << ": the hand starts below the target's bottom";
    EXPECT_GT(hand.Y, aim.Y) << when << ": the hand reaches into the target";
  }

  // The picture inside the screen, between the header's title and the tools.
  void ExpectLaidOut(const char* when) {
    auto& root = stage.Scenes().ActiveScene()->Root();
    // Its X and Y are the screen's width and height. The checks go down the screen: the title's
    // bottom, the picture, the top of the tool, the screen's bottom. Touching edges are allowed.
    const auto screen = stage.ScreenSize();
    const auto picture = root.FindDescendant("Image")->Rect().ScreenRect();
    const auto title = root.FindDescendant("Title")->Rect().ScreenRect();
    const auto tool = root.FindDescendant("FillToolButton")->Rect().ScreenRect();
    EXPECT_GE(picture.X, 0) << when;
    EXPECT_LE(picture.X + picture.Width, screen.X) << when;
    EXPECT_GE(picture.Y, title.Y + title.Height) << when;
    EXPECT_LE(picture.Y + picture.Height, tool.Y) << when;
    EXPECT_LE(tool.Y + tool.Height, screen.Y) << when;
  }

  // The members are declared in the order in which they need each other: the platform takes the
  // preferences and the analytics, the stage the scheduler, and the opener the stage's scenes.
  platform::ManualScheduler scheduler;
  platform::MemoryPreferences preferences;
  std::shared_ptr<engagement::RecordedAnalytics> analytics =
      std::make_shared<engagement::RecordedAnalytics>();
  TutorialPlatform platform{preferences, nullptr, "", nullptr, analytics, nullptr};
  ui::Stage stage{scheduler, nullptr, nullptr, {1080, 1920}, false};
  StageOpener opener{stage.Scenes(), nullptr};
};

TEST_F(TutorialSceneTest, RingAndHandStayOnTheirTargetsThroughResizes) {
  // Long enough for the first focus, which is asked for with a wait of 1.8 seconds. The later ones
  // wait 1.4 seconds, so 2.3 seconds are enough for them in the tests below.
  Advance(2.8);
  ASSERT_EQ(CurrentPhase(), Phase::AnimEnd1);
  ExpectOn(TutorialTarget::FillTool, "fill tool, portrait");
  stage.SetScreenSize({1920, 1080});
  // One frame is all that the layout, the ring and the hand get to follow the new size.
  Advance(1.0 / 60);
  ExpectOn(TutorialTarget::FillTool, "fill tool, landscape");
  ExpectLaidOut("landscape");

  Press("FillToolButton");
  ASSERT_EQ(CurrentPhase(), Phase::Step1);
  ExpectOn(TutorialTarget::Cell1, "cell 1, landscape");
  stage.SetScreenSize({1080, 1920});
  Advance(1.0 / 60);
  ExpectOn(TutorialTarget::Cell1, "cell 1, portrait");
  ExpectLaidOut("portrait");

  // A resize in the middle of a focus animation: it ends on its target all the same.
  Press("Cell1Button");
  ASSERT_EQ(CurrentPhase(), Phase::AnimStart2);
  // The resize falls 1.6 seconds into the focus, and the 0.8 seconds after it bring the total to
  // 2.4, enough for the animation to end. The ring must then sit where the cell is now, not where
  // it was when the focus began.
  Advance(1.6);
  stage.SetScreenSize({1600, 1200});
  Advance(0.8);
  ASSERT_EQ(CurrentPhase(), Phase::Step2);
  ExpectOn(TutorialTarget::Cell2, "cell 2 after a resize in its focus animation");
}

TEST_F(TutorialSceneTest, CellsLieOnThePictureAndContinueShowsFiveSecondsAfterTheThirdCell) {
  auto& root = stage.Scenes().ActiveScene()->Root();
  const auto picture = root.FindDescendant("Image")->Rect().ScreenRect();
  for (const char* cell : {"Cell1Button", "Cell2Button", "Cell3Button"}) {
    // Only the centre of each cell has to lie on the picture, so a button may reach over its edge.
    const auto r = root.FindDescendant(cell)->Rect().ScreenRect();
    EXPECT_TRUE(picture.Contains({r.X + r.Width / 2, r.Y + r.Height / 2})) << cell;
  }
  Advance(2.8);
  Press("FillToolButton");
  Press("Cell1Button");
  Advance(2.3);
  Press("Cell2Button");
  Advance(2.3);
  Press("BombToolButton");
  Press("Cell3Button");
  ASSERT_EQ(CurrentPhase(), Phase::Congratulation);
  // Looked up while the button is still hidden, which shows that FindDescendant also finds
  // inactive objects.
  auto* next = root.FindDescendant("ContinueButton");
  // Press has already run one frame, so this check falls about 4.92 seconds after the third cell's
  // tap and the next one about 5.07 seconds after it.
  Advance(4.9);
  EXPECT_FALSE(next->ActiveInHierarchy());
  // The completion is on screen well before its button, so the two must be switched on separately.
  EXPECT_TRUE(root.FindDescendant("Congratulation")->ActiveInHierarchy());
  Advance(0.15);
  EXPECT_TRUE(next->ActiveInHierarchy());
  Press("ContinueButton");
  // Gives the scene change time to happen. From here on the test asks the stage for the active
  // scene, as root and next belong to the tutorial's.
  Advance(0.1);
  EXPECT_EQ(stage.Scenes().ActiveScene()->Name(), "Loading");
  EXPECT_EQ(preferences.GetString("game", ""), "tinfold");
}

// Colours on the 0..255 scale, as the designer gave them.
platform::Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1};
}

void ExpectColor(const platform::Color& actual, const platform::Color& expected, const char* what) {
  // The tolerance absorbs float rounding but is far below one step of the 0..255 scale, which is
  // about 0.0039, so a channel that is off by one still fails.
  EXPECT_NEAR(actual.R, expected.R, 1e-4f) << what;
  EXPECT_NEAR(actual.G, expected.G, 1e-4f) << what;
  EXPECT_NEAR(actual.B, expected.B, 1e-4f) << what;
  EXPECT_NEAR(actual.A, expected.A, 1e-4f) << what;
}

// What the walk shows besides the ring: the header's colour of each step, the darkening
// of each focus, and the dark background of the completion.
TEST_F(TutorialSceneTest, EachStepHasItsHeaderColourAndTheCompletionItsBackground) {
  auto& root = stage.Scenes().ActiveScene()->Root();
  // Reads the tint afresh at each call. A missing object or graphic is reported by name and gives
  // a default colour, so the test goes on without touching a null pointer.
  auto tint = [&](const char* name) {
    auto* o = root.FindDescendant(name);
    EXPECT_NE(o, nullptr) << name;
    auto* graphic = o ? o->GetComponent<ui::Graphic>() : nullptr;
    EXPECT_NE(graphic, nullptr) << name;
    return graphic ? graphic->Tint : platform::Color{};
  };
  EXPECT_EQ(tint("Overlay").A, 0);
  Advance(2.8);
  ASSERT_EQ(CurrentPhase(), Phase::AnimEnd1);
  EXPECT_NEAR(tint("Overlay").A, 0.6f, 1e-4f);
  // An alpha of 0 is how the header shows no step; it stays so until the first cell is painted.
  EXPECT_EQ(tint("HeaderColor").A, 0);
  Press("FillToolButton");
  Press("Cell1Button");
  // Press ran a single frame, so the colour has to be complete at once and not fade in.
  ExpectColor(tint("HeaderColor"), Rgb(0, 150, 136), "first step");
  Advance(2.3);
  ASSERT_EQ(CurrentPhase(), Phase::Step2);
  // The end of the second focus clears the header again, on the way through AnimEnd2 to Step2.
  EXPECT_EQ(tint("HeaderColor").A, 0);
  Press("Cell2Button");
  ExpectColor(tint("HeaderColor"), Rgb(245, 166, 35), "second step");
  Advance(2.3);
  Press("BombToolButton");
  Press("Cell3Button");
  ASSERT_EQ(CurrentPhase(), Phase::Congratulation);
  ExpectColor(tint("HeaderColor"), Rgb(26, 151, 39), "third step");
  // Just past the two seconds after which the completion replaces the third step's header.
  Advance(2.1);
  EXPECT_EQ(tint("HeaderColor").A, 0);
  ExpectColor(tint("Background"), {0.2f, 0.2f, 0.2f, 1}, "completion");
}

// The pulse goes back and forth for as long as the player waits, without a jump.
TEST_F(TutorialSceneTest, ThePulseRepeatsBackAndForthUntilTheTap) {
  Advance(2.8);
  ASSERT_EQ(CurrentPhase(), Phase::AnimEnd1);
  const auto& target = *View().TargetObject(TutorialTarget::FillTool);
  auto ratio = [&] {
    return View().Ring()->Rect().ScreenRect().Width / target.Rect().ScreenRect().Width;
  };
  Advance(10);  // many times the pulse's 0.28 s
  float low = ratio(), high = low, last = low, largestStep = 0;
  // Sixty frames are one second, more than three times the pulse's 0.28 seconds, so both ends of
  // the swing are met.
  for (int frame = 0; frame < 60; ++frame) {
    Advance(1.0 / 60);
    const float now = ratio();
    // Keeps the biggest change between two neighbouring frames. A pulse that started over at its
    // largest would fall from 1.2 to 1 in one frame, a step of 0.2 and four times the limit below.
    largestStep = std::max(largestStep, std::abs(now - last));
    low = std::min(low, now);
    high = std::max(high, now);
    last = now;
  }
  // The frames need not hit the exact ends of the swing, so the limits lie 0.03 inside 1 and 1.2.
  EXPECT_LT(low, 1.03f);
  EXPECT_GT(high, 1.17f);
  EXPECT_LT(largestStep, 0.05f) << "a pulse that starts over jumps back to its start";
}

// The tutorial waits on its pulse for as long as the player looks: the pulse lets the
// frame loop rest between its frames, and each of its frames changes only what lies
// around the ring, so a window redraws just that.
TEST(TutorialPulseTest, APulseAsksForFewFramesAndChangesOnlyWhatIsAroundTheRing) {
  platform::ManualScheduler scheduler;
  platform::MemoryPreferences preferences;
  auto analytics = std::make_shared<engagement::RecordedAnalytics>();
  TutorialPlatform platform{preferences, nullptr, "", nullptr, analytics, nullptr};
  // The fixture's stage has no graphics, so this test builds its own with one that records what is
  // drawn.
  tinfold::testing::RecordingGraphics graphics;
  graphics.Screen = {1080, 1920};
  ui::Stage stage{scheduler, &graphics, nullptr, {1080, 1920}, false};
  StageOpener opener{stage.Scenes(), nullptr};
  RegisterTutorialScene(opener, platform);
  auto advance = [&](double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
      scheduler.Tick(1.0 / 60);
      stage.Update(1.0 / 60);
    }
  };
  opener.LoadScene("Tutorial");
  advance(0.1);
  auto* view = stage.Scenes().ActiveScene()->Root().GetComponentInChildren<TutorialView>();
  ASSERT_NE(view, nullptr);
  // 1.5 seconds after loading, the first focus is still running. An interval of 0 means that the
  // tweens want each frame.
  advance(1.4);
  EXPECT_EQ(stage.Tweens().FrameInterval(), 0) << "the ring closing in needs every frame";
  advance(1.3);
  ASSERT_EQ(view->Controller()->CurrentPhase(), TutorialController::Phase::AnimEnd1);
  EXPECT_NEAR(stage.Tweens().FrameInterval(), 0.14, 1e-6);

  // Returns a copy of the recorded quads, so the first picture survives the clearing for the
  // second.
  auto frame = [&] {
    graphics.Draws.clear();
    stage.Draw();
    return graphics.Draws;
  };
  const auto small = frame();
  // Moves the pulse on to another size of the ring; both pictures are taken in the same phase.
  advance(0.2);
  const auto large = frame();
  // The quads are compared by index, so the loop below makes sense only if both pictures hold the
  // same number of them.
  ASSERT_EQ(small.size(), large.size());
  // The allowed area is built from this rectangle: for a target 50 wide at X 100 it runs from 75
  // to 175, while a ring at 1.2 times the width runs only from 95 to 155.
  const auto target = view->TargetObject(TutorialTarget::FillTool)->Rect().ScreenRect();
  // Twice the target's size around its middle holds the ring at its largest.
  const platform::RectF around{target.X - target.Width / 2, target.Y - target.Height / 2,
                               target.Width * 2, target.Height * 2};
  int changed = 0;
  for (std::size_t i = 0; i < small.size(); ++i) {
    if (small[i].Bounds() == large[i].Bounds() && small[i].Quad.Tint == large[i].Quad.Tint) {
      continue;
    }
    ++changed;
    // Both the old and the new place count, as a window has to repaint where the quad was as well
    // as where it is now. Two opposite corners are enough for an upright rectangle.
    for (const auto& bounds : {small[i].Bounds(), large[i].Bounds()}) {
      EXPECT_TRUE(around.Contains({bounds.X, bounds.Y}) &&
                  around.Contains({bounds.X + bounds.Width, bounds.Y + bounds.Height}))
          << "quad " << i << " at " << bounds.X << "," << bounds.Y << " " << bounds.Width << "x"
          << bounds.Height;
    }
  }
  // Without this, a ring that stood still would pass the loop above.
  EXPECT_GT(changed, 0) << "the ring pulses";
}

}  // namespace
}  // namespace tinfold::popups
