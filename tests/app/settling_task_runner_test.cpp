/*
 * Checks that WaitIdle covers both the background work and the posting of its continuation, and
 * that it gives up at its time limit.
 */
#include "app/settling_task_runner.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace tinfold::app {
namespace {

TEST(SettlingTaskRunnerTest, WaitIdleReturnsOnceWorkHasRunAndPostedItsContinuation) {
  platform::PooledTaskRunner pool(2);
  SettlingTaskRunner tasks(pool);
  int results = 0;
  for (int i = 0; i < 8; ++i) {
    platform::RunAsync(
        tasks,
        [] {
          // The sleep keeps jobs unfinished when WaitIdle is called: eight of 5 ms on two threads
          // take about 20 ms.
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          return 1;
        },
        [&](int r) { results += r; });
  }
  ASSERT_TRUE(tasks.WaitIdle(std::chrono::seconds(10)));
  // Every continuation is queued by then: one drain runs them all.
  tasks.Queue().Drain();
  EXPECT_EQ(results, 8);
}

TEST(SettlingTaskRunnerTest, WaitIdleGivesUpAtItsLimitWhileWorkRuns) {
  platform::PooledTaskRunner pool(1);
  SettlingTaskRunner tasks(pool);
  tasks.RunInBackground([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
  // The job sleeps 50 ms, so a limit of 1 ms runs out first; the second call then waits the same
  // job out.
  EXPECT_FALSE(tasks.WaitIdle(std::chrono::milliseconds(1)));
  EXPECT_TRUE(tasks.WaitIdle(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace tinfold::app
