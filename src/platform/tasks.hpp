#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/task.hpp"

namespace tinfold::platform {

// Work leaves the main thread through RunInBackground and comes back through
// PostToMain; the frame loop drains the main queue once per frame, so every
// continuation runs on the thread that owns the game state.
class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  virtual void RunInBackground(std::function<void()> work) = 0;
  virtual void PostToMain(std::function<void()> continuation) = 0;

  // `co_await tasks.Background(work)` runs `work` on a worker and resumes the flow on the
  // main thread with its result.
  template <class Work>
  auto Background(Work work);
  // Runs every job at once on the workers; resumes with their results in the jobs' order.
  template <class T>
  CallbackAwaiter<std::vector<T>> BackgroundAll(std::vector<std::function<T()>> jobs);
  // `co_await tasks.NextTurn()` resumes the flow at the next turn of the main queue, behind
  // what is queued there now.
  CallbackAwaiter<std::monostate> NextTurn() {
    return FromCallback<std::monostate>(
        [this](std::function<void(std::monostate)> done) { PostToMain([done] { done({}); }); });
  }
};

// Runs `work` on a worker and hands its result to `done` on the main thread.
template <class Work, class Done>
void RunAsync(TaskRunner& runner, Work work, Done done) {
  runner.RunInBackground([&runner, work = std::move(work), done = std::move(done)]() mutable {
    auto shared = std::make_shared<decltype(work())>(work());
    runner.PostToMain([done = std::move(done), shared]() mutable { done(std::move(*shared)); });
  });
}

template <class Work>
auto TaskRunner::Background(Work work) {
  using T = decltype(work());
  return FromCallback<T>([this, work = std::move(work)](std::function<void(T)> done) mutable {
    RunAsync(*this, std::move(work), std::move(done));
  });
}

template <class T>
CallbackAwaiter<std::vector<T>> TaskRunner::BackgroundAll(std::vector<std::function<T()>> jobs) {
  return FromCallback<std::vector<T>>([this, jobs = std::move(jobs)](auto done) mutable {
    struct Join {
      std::vector<std::optional<T>> results;
      std::size_t left;
      std::function<void(std::vector<T>)> done;
    };
    auto join = std::make_shared<Join>(
        Join{std::vector<std::optional<T>>(jobs.size()), jobs.size(), std::move(done)});
    auto finish = [join] {
      std::vector<T> all;
      all.reserve(join->results.size());
      for (auto& r : join->results) all.push_back(std::move(*r));
      join->done(std::move(all));
    };
    if (jobs.empty()) return finish();
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      RunAsync(*this, std::move(jobs[i]), [join, i, finish](T value) {
        join->results[i].emplace(std::move(value));
        if (--join->left == 0) finish();
      });
    }
  });
}

}  // namespace tinfold::platform
