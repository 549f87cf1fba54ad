/*
 * Checks the easing curves and the tween manager that applies them to objects and values. No stage
 * or clock takes part: Run calls Update in steps of 0.05 s, so a test decides exactly how far its
 * tweens have come. Tweens and sequences are created through the manager, which drops them when
 * they finish or when their object is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/canvas_group.hpp"
#include "ui/ease.hpp"
#include "ui/scene.hpp"
#include "ui/tween.hpp"

namespace tinfold::ui {
namespace {

TEST(EaseTest, StandardCurvesAtKnownPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // Quint is the fifth power: 0.5^5 = 0.03125, and OutQuint is 1 minus that. InOutQuint starts as
  // 16 t^5, which gives 16 / 1024 = 0.015625 at 0.25, and mirrors it to 0.984375 at 0.75.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},           {Ease::InSine, 0.5f, 1 - 0.70710678f},
      {Ease::InQuint, 0.5f, 0.03125f},      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f}, {Ease::InOutQuint, 0.5f, 0.5f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " " << c.t;
  }
  // The ends are exact for OutBack too, although it overshoots 1 in between.
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuint,
                 Ease::OutQuint, Ease::InOutQuint, Ease::OutQuad, Ease::OutBack}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6f);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6f);
    EXPECT_NEAR(Evaluate(e, 2), 1, 1e-6f) << "progress is clamped";
  }
}

class TweenTest : public ::testing::Test {
 protected:
  Scene scene{"Test", nullptr, {1080, 1920}};
  SceneObject& panel = scene.Root().CreateChild("panel");
  // Declared after the scene and so destroyed before it, while the tweened objects still exist.
  TweenManager tweens;

  void Run(double seconds, double step = 0.05) {
    // The small margin absorbs rounding in the summed steps: without it, a sum just under the
    // limit would add an extra update. Run(0.3) makes 6.
    for (double t = 0; t < seconds - 1e-9; t += step) tweens.Update(step);
  }
};

TEST_F(TweenTest, MoveEasesFromWhereTheObjectIsWhenItStarts) {
  panel.Rect().SetLocalPosition({0, 0});
  bool done = false;
  tweens.LocalMove(panel, {100, 200}, 0.4f)->SetEase(Ease::InOutQuint).OnComplete([&] {
    done = true;
  });
  Run(0.1);
  // 0.1 s of 0.4 s is progress 0.25, which the curve turns into 0.015625, so x is 1.5625.
  EXPECT_NEAR(panel.Rect().LocalPosition().X, 100 * 0.015625f, 1e-3f);
  EXPECT_FALSE(done);
  Run(0.3);
  EXPECT_NEAR(panel.Rect().LocalPosition().X, 100, 1e-3f);
  EXPECT_NEAR(panel.Rect().LocalPosition().Y, 200, 1e-3f);
  EXPECT_TRUE(done);
  // A finished tween is removed within the update that completes it.
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, SequenceRunsStepsInOrderWithJoinsAndCallbacks) {
  std::vector<std::string> log;
  auto& group = panel.AddComponent<CanvasGroup>();
  auto seq = tweens.CreateSequence(&panel);
  seq->Append(tweens.Scale(panel, {2, 2}, 0.2f));
  // Joined to the scale before it, the fade adds no time: 0.2 + 0.2 pause + 0.2 move = 0.6 s.
  seq->Join(tweens.Fade(group, 0, 0.2f));
  seq->AppendCallback([&] { log.push_back("scaled"); });
  seq->AppendInterval(0.2f);
  seq->Append(tweens.AnchorPos(panel, {0, -300}, 0.2f));
  seq->OnComplete([&] { log.push_back("done"); });
  EXPECT_NEAR(seq->Duration(), 0.6f, 1e-5f);
  Run(0.1);
  EXPECT_GT(panel.Rect().LocalScale.X, 1);
  EXPECT_LT(group.Alpha, 1);
  EXPECT_EQ(panel.Rect().AnchoredPosition.Y, 0) << "the move waits for its turn";
  // Brings the sequence to 0.4 s: scale and fade ended at 0.2 s and the pause is just over.
  Run(0.3);
  EXPECT_EQ(panel.Rect().LocalScale.X, 2);
  EXPECT_EQ(group.Alpha, 0);
  EXPECT_EQ(log, std::vector<std::string>{"scaled"});
  Run(0.25);
  EXPECT_NEAR(panel.Rect().AnchoredPosition.Y, -300, 1e-3f);
  EXPECT_EQ(log, (std::vector<std::string>{"scaled", "done"}));
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForthForever) {
  float value = 0;
  auto t = tweens.Value(0, 10, 1, [&](float v) { value = v; });
  // A loop count of -1 repeats without end, so the tween is still active after 100 more seconds.
  t->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Run(0.5);
  EXPECT_NEAR(value, 5, 1e-3f);
  Run(1.0);  // 1.5 s: half-way back
  EXPECT_NEAR(value, 5, 1e-3f);
  Run(0.5);  // 2 s: at the start again
  EXPECT_NEAR(value, 0, 1e-3f);
  Run(100);
  EXPECT_TRUE(t->IsActive());
}

// The frame loop may wait this long between frames: only while every running tween is a
// steady loop that allows it.
TEST_F(TweenTest, FramesMayWaitOnlyWhileEveryRunningTweenIsSteady) {
  // 0 stands both for no running tween and for one that needs every frame.
  EXPECT_EQ(tweens.FrameInterval(), 0) << "nothing runs";
  auto pulse = tweens.Value(1, 1.2f, 0.28f, [](float) {});
  pulse->SetLoops(-1, LoopType::Yoyo).SetFrameInterval(0.14f);
  // The interval was given as a float, so the expected value is that float widened; the double
  // 0.14 is a different number.
  EXPECT_DOUBLE_EQ(tweens.FrameInterval(), double{0.14f});
  auto slower = tweens.Value(0, 1, 2, [](float) {});
  slower->SetLoops(-1).SetFrameInterval(0.5f);
  EXPECT_DOUBLE_EQ(tweens.FrameInterval(), double{0.14f}) << "the most often asked for";
  // No interval is set on this tween, and that alone overrides the two steady loops.
  auto move = tweens.LocalMove(panel, {100, 0}, 0.4f);
  EXPECT_EQ(tweens.FrameInterval(), 0) << "a move needs every frame";
  Run(0.5);
  EXPECT_DOUBLE_EQ(tweens.FrameInterval(), double{0.14f}) << "once the move is over";
  pulse->Kill();
  slower->Kill();
  EXPECT_EQ(tweens.FrameInterval(), 0);
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndCompleteJumpsToTheEnd) {
  bool done = false;
  auto moving = tweens.LocalMove(panel, {100, 0}, 1);
  moving->SetEase(Ease::Linear).OnComplete([&] { done = true; });
  Run(0.5);
  // Kills by target object: x stays where it was and OnComplete is not called.
  tweens.Kill(panel);
  const float x = panel.Rect().LocalPosition().X;
  Run(1);
  EXPECT_EQ(panel.Rect().LocalPosition().X, x);
  EXPECT_FALSE(done);

  auto scaling = tweens.Scale(panel, {3, 3}, 1);
  scaling->OnComplete([&] { done = true; });
  // Sets the end value and calls OnComplete at once, without an update. The flag can be reused
  // because it is still false.
  scaling->Complete();
  EXPECT_EQ(panel.Rect().LocalScale.X, 3);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, TweenDiesSilentlyWithItsObject) {
  bool done = false;
  tweens.Scale(panel, {2, 2}, 1)->OnComplete([&] { done = true; });
  panel.Destroy();
  // Runs past the full second of the tween, so a completion would have shown.
  Run(2);
  EXPECT_FALSE(done);
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItBegins) {
  panel.Rect().LocalScale = {1, 1};
  tweens.Scale(panel, {2, 2}, 0.5f)->SetDelay(0.5f).SetEase(Ease::Linear);
  Run(0.3);
  panel.Rect().LocalScale = {1.5f, 1.5f};  // moved before the tween starts
  Run(0.2);
  // The start value is read when the delay ends, at 1.5. Half of the 0.5 s then gives 1.5 + 0.5 ×
  // 0.5 = 1.75; a start of 1 would give 1.5.
  Run(0.25);
  EXPECT_NEAR(panel.Rect().LocalScale.X, 1.75f, 1e-3f);
}

}  // namespace
}  // namespace tinfold::ui
