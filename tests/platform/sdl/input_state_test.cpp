/*
 * Feeds pointer, key, wheel and pan events into the input state frame by frame and checks what a
 * game would read in each frame. NextFrame must come before the events of its frame: it retires
 * what the last frame showed and sets the time used to judge double taps. Results are read after
 * the events and hold until the next NextFrame.
 */
#include <gtest/gtest.h>

#include "platform/input.hpp"

namespace tinfold::platform {
namespace {

// One frame of input: NextFrame then the frame's events.
struct Frames {
  InputState input;
  // Seconds, raised by a sixtieth before each frame, so tests measure waits in frames.
  double time = 0;
  template <class F>
  void Frame(F events) {
    time += 1.0 / 60;
    input.NextFrame(time);
    events(input);
  }
  void Frame() {
    time += 1.0 / 60;
    input.NextFrame(time);
  }
};

TEST(InputStateTest, TouchGoesThroughItsPhasesWithDeltas) {
  Frames f;
  f.Frame([](InputState& in) { in.PointerDown(1, {10, 10}); });
  ASSERT_EQ(f.input.TouchCount(), 1);
  EXPECT_EQ(f.input.GetTouch(0).Phase, TouchPhase::Began);

  f.Frame();
  EXPECT_EQ(f.input.GetTouch(0).Phase, TouchPhase::Stationary);

  f.Frame([](InputState& in) {
    in.PointerMove(1, {15, 10});
    in.PointerMove(1, {20, 14});
  });
  EXPECT_EQ(f.input.GetTouch(0).Phase, TouchPhase::Moved);
  // Both moves fall in one frame and add up: from (10,10) to (20,14) is (10,4).
  EXPECT_EQ(f.input.GetTouch(0).DeltaPosition, (Vec2{10, 4}));

  f.Frame([](InputState& in) { in.PointerUp(1, {20, 14}); });
  EXPECT_EQ(f.input.GetTouch(0).Phase, TouchPhase::Ended);
  EXPECT_EQ(f.input.GetTouch(0).DeltaPosition, (Vec2{0, 0}));

  f.Frame();
  // An ended touch stays readable for one frame and is then removed.
  EXPECT_EQ(f.input.TouchCount(), 0);
}

TEST(InputStateTest, DownAndUpInOneFrameShowBeganThenEnded) {
  Frames f;
  f.Frame([](InputState& in) {
    in.PointerDown(1, {5, 5});
    in.PointerUp(1, {5, 5});
  });
  ASSERT_EQ(f.input.TouchCount(), 1);
  EXPECT_EQ(f.input.GetTouch(0).Phase, TouchPhase::Began);
  // No new event arrives here. The release was held back from the previous frame, so a reader that
  // looks once per frame sees both phases.
  f.Frame();
  ASSERT_EQ(f.input.TouchCount(), 1);
  EXPECT_EQ(f.input.GetTouch(0).Phase, TouchPhase::Ended);
  f.Frame();
  EXPECT_EQ(f.input.TouchCount(), 0);
}

TEST(InputStateTest, QuickSecondTapNearbyCountsTwoButFarOrLateOrDraggedDoesNot) {
  // Makes a first tap at (100,100), optionally dragged to (200,100), then returns the tap count of
  // a second press.
  auto tapCountOfSecond = [](Vec2 second, int waitFrames, bool dragFirst) {
    Frames f;
    f.Frame([](InputState& in) { in.PointerDown(1, {100, 100}); });
    if (dragFirst) f.Frame([](InputState& in) { in.PointerMove(1, {200, 100}); });
    f.Frame([&](InputState& in) { in.PointerUp(1, dragFirst ? Vec2{200, 100} : Vec2{100, 100}); });
    for (int i = 0; i < waitFrames; ++i) f.Frame();
    f.Frame([&](InputState& in) { in.PointerDown(1, second); });
    return f.input.GetTouch(0).TapCount;
  };
  // Five idle frames put the second press about 0.1 seconds after the release, and 5 units away.
  EXPECT_EQ(tapCountOfSecond({105, 100}, 5, false), 2);
  EXPECT_EQ(tapCountOfSecond({300, 100}, 5, false), 1);
  // The same spot after 60 idle frames, just over a second, is too late.
  EXPECT_EQ(tapCountOfSecond({105, 100}, 60, false), 1);
  // The second press lands exactly where the dragged finger was lifted, so neither distance nor
  // time rules it out; the drag does.
  EXPECT_EQ(tapCountOfSecond({200, 100}, 5, true), 1);
}

TEST(InputStateTest, TwoFingersInOrderAndMultiTouchOffKeepsTheFirst) {
  Frames f;
  f.Frame([](InputState& in) {
    in.PointerDown(1, {0, 0});
    in.PointerDown(2, {50, 0});
  });
  // Touches are indexed in the order the fingers went down.
  ASSERT_EQ(f.input.TouchCount(), 2);
  EXPECT_EQ(f.input.GetTouch(0).FingerId, 1);
  EXPECT_EQ(f.input.GetTouch(1).FingerId, 2);

  Frames single;
  // Set before any finger is down; the second press is then ignored while the first is held.
  single.input.SetMultiTouch(false);
  single.Frame([](InputState& in) {
    in.PointerDown(1, {0, 0});
    in.PointerDown(2, {50, 0});
  });
  EXPECT_EQ(single.input.TouchCount(), 1);
}

TEST(InputStateTest, CancelEndsEveryTouchAndDesktopEventsLastOneFrame) {
  Frames f;
  f.Frame([](InputState& in) {
    in.PointerDown(1, {0, 0});
    in.AddKey("Escape");
    in.AddWheel({{1, 2}, 1});
    in.AddPan({{1, 2}, {3, 4}, true, false});
  });
  EXPECT_TRUE(f.input.Keys()[0].IsBack());
  EXPECT_EQ(f.input.Wheel().size(), 1u);
  EXPECT_EQ(f.input.Pans().size(), 1u);
  // NextFrame runs before CancelAll, so the touch is cancelled in a new frame, without a
  // PointerUp, and shows that phase for this frame only.
  f.Frame([](InputState& in) { in.CancelAll(); });
  EXPECT_EQ(f.input.GetTouch(0).Phase, TouchPhase::Cancelled);
  EXPECT_TRUE(f.input.Keys().empty());
  EXPECT_TRUE(f.input.Wheel().empty());
  f.Frame();
  EXPECT_EQ(f.input.TouchCount(), 0);
}

}  // namespace
}  // namespace tinfold::platform
