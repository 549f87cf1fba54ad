#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/task.hpp"

namespace tinfold::content {

// Ends a subscription when it goes out of scope, so a screen that subscribed can never
// be called after it is gone.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<bool> alive) : alive(std::move(alive)) {}
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    Cancel();
    alive = std::move(other.alive);
    return *this;
  }
  ~Subscription() { Cancel(); }
  void Cancel() {
    if (alive) *alive = false;
    alive.reset();
  }

 private:
  std::shared_ptr<bool> alive;
};

class SignalAwaiter;

// An event without arguments (OnSocialLoaded, OnRemoteConfigLoaded), raised on the main
// thread. Handlers may subscribe or cancel while it is being raised.
class Signal {
 public:
  // `co_await signal.Next()` resumes the flow at the next Raise.
  SignalAwaiter Next();

  [[nodiscard]] Subscription Subscribe(std::function<void()> handler) {
    auto alive = std::make_shared<bool>(true);
    std::erase_if(handlers, [](const Entry& e) { return !*e.Alive; });
    handlers.push_back(Entry{alive, std::make_shared<std::function<void()>>(std::move(handler))});
    return Subscription(alive);
  }
  void Raise() {
    auto current = handlers;
    for (const auto& entry : current) {
      if (*entry.Alive) (*entry.Handler)();
    }
  }

 private:
  struct Entry {
    std::shared_ptr<bool> Alive;
    std::shared_ptr<std::function<void()>> Handler;
  };
  std::vector<Entry> handlers;
};

// The subscription lives in the awaiting frame: a flow stopped while it waits is never
// called.
class [[nodiscard]] SignalAwaiter {
 public:
  explicit SignalAwaiter(Signal& signal) : signal(signal) {}
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    std::weak_ptr<platform::FlowState> flow = handle.promise().flow->weak_from_this();
    subscription = signal.Subscribe([flow, handle, fired = std::make_shared<bool>(false)] {
      if (std::exchange(*fired, true)) return;
      if (auto running = flow.lock()) running->Resume(handle);
    });
  }
  void await_resume() noexcept {}

 private:
  Signal& signal;
  Subscription subscription;
};

inline SignalAwaiter Signal::Next() {
  return SignalAwaiter(*this);
}

// Lets callbacks that outlive their object notice that it is gone.
class AliveToken {
 public:
  AliveToken() = default;
  AliveToken(const AliveToken&) = delete;
  AliveToken& operator=(const AliveToken&) = delete;
  ~AliveToken() { *flag = false; }

  // `f` wrapped so that it does nothing once the owner of this token is destroyed.
  template <class F>
  auto Guard(F f) const {
    return [watch = std::weak_ptr<bool>(flag), f = std::move(f)](auto&&... args) mutable {
      auto alive = watch.lock();
      if (alive && *alive) f(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<bool> flag = std::make_shared<bool>(true);
};

}  // namespace tinfold::content
