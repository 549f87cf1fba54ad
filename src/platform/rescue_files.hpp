#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.hpp"

namespace tinfold::platform {

// What must reach the disk when the main thread cannot run any more (a display that does
// not answer, then a signal to end): each owner publishes, on the main thread, a maker
// of its files as they stand, built from copies; the watchdog runs the makers on its own
// thread and writes the files. Thread-safe.
class RescueFiles {
 public:
  struct File {
    std::string Path;  // below the data folder
    Bytes Content;
  };
  using Maker = std::function<std::vector<File>()>;

  // Replaces what `owner` published before.
  void Publish(const std::string& owner, Maker maker) {
    std::lock_guard lock(mutex);
    makers[owner] = std::move(maker);
  }
  void Withdraw(const std::string& owner) {
    std::lock_guard lock(mutex);
    makers.erase(owner);
  }
  // Every published maker run, in the order of their owners' names.
  std::vector<File> Collect() const {
    std::vector<Maker> now;
    {
      std::lock_guard lock(mutex);
      for (const auto& [owner, maker] : makers) now.push_back(maker);
    }
    std::vector<File> files;
    for (const auto& maker : now) {
      for (auto& file : maker()) files.push_back(std::move(file));
    }
    return files;
  }
  bool Empty() const {
    std::lock_guard lock(mutex);
    return makers.empty();
  }

 private:
  mutable std::mutex mutex;
  std::map<std::string, Maker> makers;
};

}  // namespace tinfold::platform
