#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/tasks.hpp"
#include "platform/worker_pool.hpp"

namespace tinfold::platform {

// Continuations posted from any thread, run on the main thread by Drain().
class MainQueue {
 public:
  void Post(std::function<void()> continuation);
  // Called after every post, on the posting thread: how a loop at rest is woken.
  void SetWake(std::function<void()> wake);
  // Runs what was queued before the call; returns how many ran.
  std::size_t Drain();
  bool Empty() const;
  // Waits until something is queued or `deadline` has passed; true when something is.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  mutable std::mutex mutex;
  std::condition_variable posted;
  std::vector<std::function<void()>> pending;
  std::function<void()> wake;
};

// The TaskRunner every build uses: a worker pool plus the main queue.
class PooledTaskRunner final : public TaskRunner {
 public:
  explicit PooledTaskRunner(unsigned threadCount = 0) : pool(threadCount) {}
  void RunInBackground(std::function<void()> work) override { pool.Submit(std::move(work)); }
  void PostToMain(std::function<void()> continuation) override {
    queue.Post(std::move(continuation));
  }
  MainQueue& Queue() { return queue; }
  // Drains the main queue until `done` holds; for tools and tests without a frame loop.
  void RunUntil(const std::function<bool()>& done);

 private:
  MainQueue queue;
  WorkerPool pool;  // declared last: joined first, while the queue still exists
};

}  // namespace tinfold::platform
