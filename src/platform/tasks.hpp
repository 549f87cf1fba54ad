#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace tinfold::platform {

// Work leaves the main thread through RunInBackground and comes back through
// PostToMain; the frame loop drains the main queue once per frame, so every
// continuation runs on the thread that owns the game state.
class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  virtual void RunInBackground(std::function<void()> work) = 0;
  virtual void PostToMain(std::function<void()> continuation) = 0;
};

// Runs `work` on a worker and hands its result to `done` on the main thread.
template <class Work, class Done>
void RunAsync(TaskRunner& runner, Work work, Done done) {
  runner.RunInBackground([&runner, work = std::move(work), done = std::move(done)]() mutable {
    auto shared = std::make_shared<decltype(work())>(work());
    runner.PostToMain([done = std::move(done), shared]() mutable { done(std::move(*shared)); });
  });
}

}  // namespace tinfold::platform
