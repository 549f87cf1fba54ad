/*
 * Runs submitted jobs on threads that share one queue, one stop flag and one count, all guarded by
 * a single mutex. Submit queues and counts a job; Run takes it on some thread, executes it and
 * then lowers the count. The destructor returns only after the queue has been drained.
 */
#include "platform/worker_pool.hpp"

#include <algorithm>

namespace tinfold::platform {

WorkerPool::WorkerPool(unsigned threadCount) {
  if (threadCount == 0) threadCount = std::max(2u, std::thread::hardware_concurrency());
  threads.reserve(threadCount);
  for (unsigned i = 0; i < threadCount; ++i) threads.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  for (auto& t : threads) t.join();
}

void WorkerPool::Submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex);
    jobs.push_back(std::move(job));
    ++unfinished;
  }
  wake.notify_one();
}

void WorkerPool::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || !jobs.empty(); });
      // Jobs already queued still run, so no continuation is silently lost.
      if (jobs.empty()) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    // Runs with the mutex released, so other workers proceed and a job may itself call Submit.
    job();
    std::lock_guard lock(mutex);
    --unfinished;
  }
}

std::size_t WorkerPool::Unfinished() const {
  std::lock_guard lock(mutex);
  return unfinished;
}

}  // namespace tinfold::platform
