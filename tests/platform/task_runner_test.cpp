#include <gtest/gtest.h>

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
  runner.RunUntil([&] { return done; });
  EXPECT_NE(workerId, mainId);
  EXPECT_EQ(continuationId, mainId);
}

TEST(TaskRunner, DrainRunsOnlyWhatWasQueuedBefore) {
  MainQueue queue;
  int ran = 0;
  queue.Post([&] {
    ++ran;
    queue.Post([&] { ++ran; });
  });
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(ran, 2);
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
