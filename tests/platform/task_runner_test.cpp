/*
 * Checks how work passes between the pool's threads and the main thread. Work runs on a worker,
 * its result is posted to a queue, and the thread that drains the queue runs the continuation. The
 * last test covers cancellation tokens without any threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/cancellation.hpp"
#include "platform/main_queue.hpp"

namespace tinfold::platform {
namespace {

TEST(TaskRunner, WorkRunsOffMainAndContinuesOnMain) {
  PooledTaskRunner runner(2);
  const auto mainId = std::this_thread::get_id();
  std::thread::id workerId;
  std::thread::id continuationId;
  bool done = false;
  RunAsync(
      runner,
      [&] {
        workerId = std::this_thread::get_id();
        return 42;
      },
      [&](int value) {
        EXPECT_EQ(value, 42);
        continuationId = std::this_thread::get_id();
        done = true;
      });
  // Returns only after the continuation has set done, so both ids are written before they are
  // compared.
  runner.RunUntil([&] { return done; });
  EXPECT_NE(workerId, mainId);
  EXPECT_EQ(continuationId, mainId);
}

TEST(TaskRunner, DrainRunsOnlyWhatWasQueuedBefore) {
  MainQueue queue;
  int ran = 0;
  queue.Post([&] {
    ++ran;
    // Posted during a drain, this waits for the next one. A callback that keeps posting itself
    // therefore cannot hold a drain forever.
    queue.Post([&] { ++ran; });
  });
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(ran, 2);
}

TEST(TaskRunner, APostFromAWorkerWakesTheWaitingLoop) {
  PooledTaskRunner runner(1);
  std::atomic<int> wakes{0};
  runner.Queue().SetWake([&] { ++wakes; });
  auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
  EXPECT_FALSE(runner.Queue().WaitUntil(soon));  // nothing queued: waits out its time
  runner.RunInBackground([&] { runner.PostToMain([] {}); });
  EXPECT_TRUE(
      runner.Queue().WaitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
  // The wake runs on the worker right after its post.
  for (int i = 0; i < 1000 && wakes == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(wakes, 1);
  // The wait only reported the item; it is still queued for the drain.
  EXPECT_EQ(runner.Queue().Drain(), 1u);
  // The wake refers to wakes, which is destroyed before the runner, so it must not stay set.
  runner.Queue().SetWake({});
}

TEST(Cancellation, TokensSeeTheSourceCancel) {
  CancellationSource source;
  auto token = source.Token();
  EXPECT_FALSE(token.IsCancellationRequested());
  source.Cancel();
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_FALSE(CancellationToken().IsCancellationRequested());
}

}  // namespace
}  // namespace tinfold::platform
