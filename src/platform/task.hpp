#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/cancellation.hpp"

// Flows of several asynchronous steps, written as coroutines that read in the order of
// their steps:
//
//   platform::Task<Result<Image>> LoadThumbnail(FileSystem& files, std::string name) {
//     auto bytes = co_await files.ReadAll("thumbnails/" + name + ".png");
//     if (!bytes) co_return std::unexpected(bytes.error());
//     auto decode = [b = std::move(*bytes)] { return Decode(b); };
//     co_return co_await tasks.Background(std::move(decode));
//   }
//
// A lambda that captures by value is named before the co_await, never written inside it:
// GCC 12 destroys such a closure twice (scripts/check-coroutine-lambdas finds them).
//
// Every resumption happens on the main thread: the awaitables complete through callbacks
// that the platform delivers there. A flow is started with StartFlow and bounded by the
// FlowHandle its owner keeps; dropping the handle destroys a suspended flow at once, so a
// flow may use its owner's `this` freely between suspensions.
//
// Write flows as member or free functions: their parameters are copied into the frame. A
// lambda's captures are not; a lambda flow must outlive the flow it starts.

namespace tinfold::platform {

class FlowState;
class FlowHandle;
template <class T = void>
class Task;
FlowHandle StartFlow(Task<void> task);
void StartDetached(Task<void> task);

namespace detail {

struct PromiseBase {
  FlowState* flow = nullptr;
  std::coroutine_handle<> continuation{};
  std::exception_ptr exception{};
};

}  // namespace detail

// What all tasks of one started flow share: its cancellation, its root frame, and
// whether it is running now (a flow is never destroyed in the middle of a step).
class FlowState : public std::enable_shared_from_this<FlowState> {
 public:
  ~FlowState() { DestroyRoot(); }

  CancellationToken Token() const { return cancellation.Token(); }
  bool Done() const { return done; }
  bool Stopped() const { return stopped; }

  // Resumes a suspended task of this flow; does nothing once the flow is stopped.
  void Resume(std::coroutine_handle<> handle) {
    if (stopped || done) return;
    auto keepAlive = shared_from_this();  // the step may drop the owner's handle
    running = true;
    handle.resume();
    running = false;
    if (done || stopRequested) DestroyRoot();
    if (done || stopped) self.reset();
    if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
  }

  // Called by the root task as it ends.
  void Finish(std::exception_ptr exception) {
    done = true;
    failure = std::move(exception);
  }

  // A detached flow whose awaited callback was dropped unanswered (its platform shut down
  // first) is stopped and freed: nothing else ever would.
  void Abandon() {
    auto keep = std::exchange(self, nullptr);
    if (keep) Stop();
  }

  void Stop() {
    cancellation.Cancel();
    if (done || stopped) return;
    if (running) {
      stopRequested = true;  // ends at its next suspension
      return;
    }
    DestroyRoot();
  }

 private:
  friend FlowHandle StartFlow(Task<void> task);
  friend void StartDetached(Task<void> task);

  void DestroyRoot() {
    stopped = stopped || !done;
    if (auto frame = std::exchange(root, {})) frame.destroy();
  }

  CancellationSource cancellation;
  std::coroutine_handle<> root{};
  std::exception_ptr failure{};
  std::shared_ptr<FlowState> self{};  // a detached flow keeps itself until it ends
  bool running = false;
  bool done = false;
  bool stopped = false;
  bool stopRequested = false;
};

namespace detail {

template <class Promise>
struct FinalAwaiter {
  bool await_ready() noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
    auto& promise = handle.promise();
    if (promise.continuation) return promise.continuation;
    // The root: the flow is over; FlowState::Resume frees the frame after this returns.
    promise.flow->Finish(promise.exception);
    return std::noop_coroutine();
  }
  void await_resume() noexcept {}
};

template <class Promise>
struct TaskAwaiter {
  std::coroutine_handle<Promise> handle;
  bool await_ready() noexcept { return false; }
  template <class Outer>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Outer> outer) noexcept {
    handle.promise().flow = outer.promise().flow;
    handle.promise().continuation = outer;
    return handle;
  }
  decltype(auto) await_resume() {
    if (handle.promise().exception) std::rethrow_exception(handle.promise().exception);
    return handle.promise().Take();
  }
};

}  // namespace detail

namespace detail {

// How a task hands back its value; a Task<void> hands back none.
template <class T>
struct ReturnValue {
  std::optional<T> value{};
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
  T Take() { return std::move(*value); }
};

template <>
struct ReturnValue<void> {
  void return_void() {}
  void Take() {}
};

}  // namespace detail

// A lazy coroutine: it starts when awaited (or when StartFlow takes it) and hands its
// value to the awaiting coroutine.
template <class T>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::PromiseBase, detail::ReturnValue<T> {
    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    detail::FinalAwaiter<promise_type> final_suspend() noexcept { return {}; }
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle) handle.destroy();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  ~Task() {
    if (handle) handle.destroy();
  }

  detail::TaskAwaiter<promise_type> operator co_await() && noexcept { return {handle}; }

 private:
  friend FlowHandle StartFlow(Task<void> task);
  friend void StartDetached(Task<void> task);
  explicit Task(std::coroutine_handle<promise_type> h) : handle(h) {}
  std::coroutine_handle<promise_type> handle;
};

// Owns a started flow: destroying or resetting it stops the flow (see FlowState::Stop).
class [[nodiscard]] FlowHandle {
 public:
  FlowHandle() = default;
  explicit FlowHandle(std::shared_ptr<FlowState> state) : state(std::move(state)) {}
  FlowHandle(FlowHandle&&) noexcept = default;
  FlowHandle& operator=(FlowHandle&& other) noexcept {
    if (this != &other) {
      Cancel();
      state = std::move(other.state);
    }
    return *this;
  }
  FlowHandle(const FlowHandle&) = delete;
  FlowHandle& operator=(const FlowHandle&) = delete;
  ~FlowHandle() { Cancel(); }

  void Cancel() {
    if (auto s = std::exchange(state, nullptr)) s->Stop();
  }
  // A flow that ran to its end; false for one that was stopped or never started.
  bool Done() const { return state && state->Done(); }
  // Started, and neither finished nor stopped.
  bool Running() const { return state && !state->Done() && !state->Stopped(); }

 private:
  std::shared_ptr<FlowState> state;
};

// Starts `task` as a flow now; it runs until its first suspension before this returns.
inline FlowHandle StartFlow(Task<void> task) {
  auto state = std::make_shared<FlowState>();
  auto handle = std::exchange(task.handle, {});
  handle.promise().flow = state.get();
  state->root = handle;
  state->Resume(handle);
  return FlowHandle(std::move(state));
}

// Starts `task` as a flow that nothing owns: it runs to its end however long the object that
// started it lives. For work that must land once begun (a file written, a picture shared);
// its frame holds everything it uses, by value or as objects that live as long as the process.
inline void StartDetached(Task<void> task) {
  auto state = std::make_shared<FlowState>();
  auto handle = std::exchange(task.handle, {});
  handle.promise().flow = state.get();
  state->root = handle;
  state->self = state;  // released as the flow ends
  state->Resume(handle);
}

namespace detail {

// The part of an awaiter that a late callback may still reach after the frame is gone.
template <class T>
struct CallbackSlot {
  std::optional<T> value{};
  std::coroutine_handle<> waiter{};
  std::weak_ptr<FlowState> flow{};
  bool suspended = false;
};

// Held by every copy of a callback handed to the platform: when the last goes unanswered,
// the flow is abandoned.
struct AnswerWatch {
  std::weak_ptr<FlowState> flow{};
  std::atomic<bool> answered = false;
  explicit AnswerWatch(std::weak_ptr<FlowState> f) : flow(std::move(f)) {}
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;
  ~AnswerWatch() {
    if (answered) return;
    if (auto f = flow.lock()) f->Abandon();
  }
};

template <class Promise>
std::weak_ptr<FlowState> FlowOf(std::coroutine_handle<Promise> handle) {
  return handle.promise().flow->weak_from_this();
}

}  // namespace detail

// Awaits a one-shot callback API whose callback runs on the main thread, later or at once.
template <class T>
class [[nodiscard]] CallbackAwaiter {
 public:
  using Start = std::function<void(std::function<void(T)>)>;
  explicit CallbackAwaiter(Start start)
      : start(std::move(start)), slot(std::make_shared<detail::CallbackSlot<T>>()) {}

  bool await_ready() noexcept { return false; }
  template <class Promise>
  bool await_suspend(std::coroutine_handle<Promise> handle) {
    slot->waiter = handle;
    slot->flow = detail::FlowOf(handle);
    start([slot = slot, watch = std::make_shared<detail::AnswerWatch>(slot->flow)](T value) {
      watch->answered = true;
      if (slot->value) return;  // a second answer is a fault of the caller; keep the first
      slot->value.emplace(std::move(value));
      if (!slot->suspended) return;
      if (auto flow = slot->flow.lock()) flow->Resume(slot->waiter);
    });
    if (slot->value) return false;  // answered at once
    slot->suspended = true;
    return true;
  }
  T await_resume() { return std::move(*slot->value); }

 private:
  Start start;
  std::shared_ptr<detail::CallbackSlot<T>> slot;
};

template <class T>
CallbackAwaiter<T> FromCallback(typename CallbackAwaiter<T>::Start start) {
  return CallbackAwaiter<T>(std::move(start));
}

// A task started now, beside the flow that starts it, and awaited later for its value:
// how a flow keeps several steps in work at once. It runs as a flow of its own; dropping
// it stops that flow. Awaited at most once, from a flow.
template <class T>
class [[nodiscard]] StartedTask {
  static_assert(!std::is_void_v<T>, "a started task hands over a value");

  struct Slot {
    std::optional<T> value{};
    std::exception_ptr exception{};
    std::coroutine_handle<> waiter{};
    std::weak_ptr<FlowState> flow{};
  };

 public:
  explicit StartedTask(Task<T> task) : slot(std::make_shared<Slot>()) {
    handle = StartFlow(Run(std::move(task), slot));
  }
  // Any awaitable: `StartedTask<Result<void>>(files.Delete(path))`.
  template <class Awaitable>
  requires(!std::is_same_v<std::remove_cvref_t<Awaitable>, Task<T>> &&
           !std::is_same_v<std::remove_cvref_t<Awaitable>,
                           StartedTask>) explicit StartedTask(Awaitable awaitable)
      : StartedTask(Wrap(std::move(awaitable))) {}

  bool Finished() const { return slot->value || slot->exception; }

  struct Awaiter {
    Slot& slot;
    bool await_ready() const noexcept { return slot.value || slot.exception; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> awaiting) {
      slot.waiter = awaiting;
      slot.flow = detail::FlowOf(awaiting);
    }
    T await_resume() {
      if (slot.exception) std::rethrow_exception(slot.exception);
      return std::move(*slot.value);
    }
  };
  Awaiter operator co_await() & noexcept { return {*slot}; }

 private:
  template <class Awaitable>
  static Task<T> Wrap(Awaitable awaitable) {
    co_return co_await std::move(awaitable);
  }
  static Task<void> Run(Task<T> task, std::shared_ptr<Slot> slot) {
    try {
      slot->value.emplace(co_await std::move(task));
    } catch (...) {
      slot->exception = std::current_exception();
    }
    if (auto waiter = std::exchange(slot->waiter, {})) {
      if (auto flow = slot->flow.lock()) flow->Resume(waiter);
    }
  }

  std::shared_ptr<Slot> slot;
  FlowHandle handle{};
};

// Awaits started tasks in their order; their values in the same order.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<StartedTask<T>> started) {
  std::vector<T> values;
  values.reserve(started.size());
  for (auto& task : started) values.push_back(co_await task);
  co_return values;
}

// The same for a callback that carries nothing (`void done()`):
//   co_await FromCallback([&](auto done) { service.SaveAsync(done); });
inline CallbackAwaiter<std::monostate> FromCallback(
    std::function<void(std::function<void()>)> start) {
  return CallbackAwaiter<std::monostate>(
      [start = std::move(start)](std::function<void(std::monostate)> done) {
        start([done = std::move(done)] { done({}); });
      });
}

// `co_await Cancellation()` yields the running flow's token, for web requests and for
// background work that stops early.
struct Cancellation {
  CancellationToken token{};
  bool await_ready() noexcept { return false; }
  template <class Promise>
  bool await_suspend(std::coroutine_handle<Promise> handle) noexcept {
    token = handle.promise().flow->Token();
    return false;
  }
  CancellationToken await_resume() noexcept { return token; }
};

}  // namespace tinfold::platform
