#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tinfold::platform {

// A fixed set of worker threads taking jobs first in, first out.
class WorkerPool {
 public:
  explicit WorkerPool(unsigned threadCount = 0);  // 0: one per core, at least two
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Submit(std::function<void()> job);
  unsigned ThreadCount() const { return static_cast<unsigned>(threads.size()); }
  // Jobs submitted and not yet run to their end (tests wait for none).
  std::size_t Unfinished() const;

 private:
  void Run();

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
  std::size_t unfinished = 0;
  std::vector<std::thread> threads;
};

}  // namespace tinfold::platform
