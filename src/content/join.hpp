#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace tinfold::content {

// Waits for several operations started at once: Add() gives each its completion, and
// `then` runs when every one has completed and Seal() has been called.
class Join : public std::enable_shared_from_this<Join> {
 public:
  static std::shared_ptr<Join> Create(std::function<void()> then) {
    return std::shared_ptr<Join>(new Join(std::move(then)));
  }
  std::function<void()> Add() {
    ++pending;
    return [self = shared_from_this()]() { self->Complete(); };
  }
  void Seal() { Complete(); }

 private:
  explicit Join(std::function<void()> then) : then(std::move(then)) {}
  void Complete() {
    if (--pending == 0 && then) std::exchange(then, {})();
  }
  int pending = 1;  // the seal
  std::function<void()> then;
};

}  // namespace tinfold::content
