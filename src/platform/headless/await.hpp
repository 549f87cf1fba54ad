#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/main_queue.hpp"
#include "platform/task.hpp"

namespace tinfold::platform {

// Starts an asynchronous call and runs the main queue until its result arrives, for
// tests and tools without a frame loop:
//   auto bytes = Await<Result<Bytes>>(runner, [&](auto done) { files.ReadAll("a", done); });
// Throws when nothing arrives within `limit`, so a lost callback fails a test instead
// of hanging it.
template <class T>
T Await(PooledTaskRunner& runner, const std::function<void(std::function<void(T)>)>& start,
        std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  std::optional<T> result;
  start([&result](T&& value) { result.emplace(std::move(value)); });
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!result) {
    if (runner.Queue().Drain() == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        throw std::runtime_error("no result arrived in time");
      }
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }
  return std::move(*result);
}

// Runs a coroutine task to its end, draining the main queue meanwhile:
//   auto saved = RunTask(runner, SaveProgress(files, name));
template <class T>
T RunTask(PooledTaskRunner& runner, Task<T> task,
          std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  std::optional<T> result;
  auto flow = StartFlow([](Task<T> inner, std::optional<T>& out) -> Task<void> {
    out.emplace(co_await std::move(inner));
  }(std::move(task), result));
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!result) {
    if (runner.Queue().Drain() == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        throw std::runtime_error("the task did not finish in time");
      }
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }
  return std::move(*result);
}

}  // namespace tinfold::platform
