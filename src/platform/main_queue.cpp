/*
 * Hands closures from any thread to the thread that drains them. Post appends under the mutex and
 * signals after unlocking, while Drain takes the whole list in one swap and runs it without the
 * lock.
 */
#include "platform/main_queue.hpp"

#include <chrono>
#include <thread>

namespace tinfold::platform {

void MainQueue::Post(std::function<void()> continuation) {
  std::function<void()> wakeUp;
  {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(continuation));
    wakeUp = wake;
  }
  posted.notify_one();
  if (wakeUp) wakeUp();
}

void MainQueue::SetWake(std::function<void()> wakeUp) {
  std::lock_guard lock(mutex);
  wake = std::move(wakeUp);
}

std::size_t MainQueue::Drain() {
  // Running the batch unlocked lets a continuation call Post without deadlock; what it posts lands
  // in `pending` for the next Drain.
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex);
    batch.swap(pending);
  }
  for (auto& c : batch) c();
  return batch.size();
}

bool MainQueue::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex);
  return posted.wait_until(lock, deadline, [&] { return !pending.empty(); });
}

bool MainQueue::Empty() const {
  std::lock_guard lock(mutex);
  return pending.empty();
}

void PooledTaskRunner::RunUntil(const std::function<bool()>& done) {
  while (!done()) {
    if (queue.Drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

}  // namespace tinfold::platform
