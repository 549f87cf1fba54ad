#include "platform/desktop/path_queue.hpp"

namespace tinfold::platform {

void PathQueue::Add(const std::string& key, std::function<void()> job) {
  {
    std::lock_guard lock(mutex);
    auto [it, idle] = waiting.try_emplace(key);
    it->second.push_back(std::move(job));
    if (!idle) return;  // the key's drain is running and will take the job
  }
  // The job runs on a worker that keeps the queue alive until the key is drained.
  runner.RunInBackground([self = shared_from_this(), key] { self->Drain(key); });
}

void PathQueue::Drain(const std::string& key) {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex);
      auto it = waiting.find(key);
      if (it->second.empty()) {
        waiting.erase(it);
        return;
      }
      job = std::move(it->second.front());
      it->second.pop_front();
    }
    job();
  }
}

}  // namespace tinfold::platform
