#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/tasks.hpp"

namespace tinfold::platform {

// Serial queues keyed by path on top of a shared worker pool: jobs of one key run
// one after the other in the order they were added, jobs of different keys run in
// parallel. A key holds no worker while it has nothing to do.
class PathQueue : public std::enable_shared_from_this<PathQueue> {
 public:
  explicit PathQueue(TaskRunner& runner) : runner(runner) {}

  void Add(const std::string& key, std::function<void()> job);

 private:
  void Drain(const std::string& key);

  TaskRunner& runner;
  std::mutex mutex;
  std::map<std::string, std::deque<std::function<void()>>> waiting;  // present while busy
};

}  // namespace tinfold::platform
