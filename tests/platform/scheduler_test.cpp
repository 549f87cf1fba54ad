/*
 * Drives a scheduler by hand and counts which callbacks run: timers in seconds, steps per frame,
 * steps after a number of frames, and steps at a fixed rate. Time passes only through Tick, which
 * is one frame, and Advance, which covers a span. Each registration returns a handle that must be
 * kept, since losing it cancels the callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/manual_scheduler.hpp"

namespace tinfold::platform {
namespace {

TEST(ManualScheduler, TimersFollowGameTime) {
  ManualScheduler scheduler;
  int saves = 0;
  bool once = false;
  auto repeating = scheduler.Every(120, [&] { ++saves; });
  auto single = scheduler.After(1.5, [&] { once = true; });
  scheduler.Advance(1.0);
  EXPECT_FALSE(once);
  scheduler.Advance(0.6);
  EXPECT_TRUE(once);
  // The total is now 361.6 seconds, so the repeating timer has fired at 120, 240 and 360.
  scheduler.Advance(360.0);
  EXPECT_EQ(saves, 3);
  EXPECT_FALSE(single.Active());
}

TEST(ManualScheduler, HandleGoingOutOfScopeCancels) {
  ManualScheduler scheduler;
  int ticks = 0;
  {
    auto handle = scheduler.EveryFrame([&](double) { ++ticks; });
    scheduler.Tick(0.016);
  }
  scheduler.Tick(0.016);
  EXPECT_EQ(ticks, 1);
}

TEST(ManualScheduler, FrameStepsRunOnTheirFrame) {
  ManualScheduler scheduler;
  std::vector<long long> ran;
  auto next = scheduler.AfterFrames(1, [&] { ran.push_back(scheduler.FrameCount()); });
  auto eight = scheduler.AfterFrames(8, [&] { ran.push_back(scheduler.FrameCount()); });
  for (int i = 0; i < 10; ++i) scheduler.Tick(0.016);
  // The frame count is already raised when a step runs, so a delay of 1 sees frame 1. Ten ticks
  // also show that neither step repeats.
  EXPECT_EQ(ran, (std::vector<long long>{1, 8}));
}

TEST(ManualScheduler, FixedStepsKeepTheirRateWhateverTheFrameTime) {
  ManualScheduler scheduler(0.02);
  int steps = 0;
  auto handle = scheduler.EveryFixedStep([&] { ++steps; });
  scheduler.Tick(0.1);  // one long frame catches up five steps
  EXPECT_EQ(steps, 5);
  // Frames of 0.005 need four to fill one step of 0.02, giving 50 more steps. Rounding in the
  // summed frame times must not lose one.
  scheduler.Advance(1.0, 0.005);
  EXPECT_EQ(steps, 55);
}

TEST(ManualScheduler, TellsWhatALoopAtRestMustWakeFor) {
  ManualScheduler scheduler;
  auto fixed = scheduler.EveryFixedStep([] {});
  auto frame = scheduler.EveryFrame([](double) {});
  EXPECT_FALSE(scheduler.NextTimer());  // per-frame and fixed steps wait for a frame
  EXPECT_FALSE(scheduler.FrameStepsPending());
  auto later = scheduler.After(5, [] {});
  auto every = scheduler.Every(2, [] {});
  ASSERT_TRUE(scheduler.NextTimer());
  EXPECT_DOUBLE_EQ(*scheduler.NextTimer(), 2);
  scheduler.Tick(2.5);
  // NextTimer is a point on the scheduler's clock, not a remaining wait. The repeat due at 2 ran
  // late, at 2.5, and is next due at 4, not 4.5.
  EXPECT_DOUBLE_EQ(*scheduler.NextTimer(), 4);
  every.Cancel();
  // With the repeating timer cancelled, the single one at 5 is the earliest left.
  EXPECT_DOUBLE_EQ(*scheduler.NextTimer(), 5);
  auto next = scheduler.AfterFrames(2, [] {});
  EXPECT_TRUE(scheduler.FrameStepsPending());
  scheduler.Tick(0.01);
  scheduler.Tick(0.01);
  EXPECT_FALSE(scheduler.FrameStepsPending());
}

}  // namespace
}  // namespace tinfold::platform
