#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace tinfold::game {

// A first-in first-out queue for several threads that keeps only its newest
// `Size` items: Enqueue appends and then trims from the head under the lock.
template <class T>
class FixedSizedQueue {
 public:
  explicit FixedSizedQueue(int size) : Size(size) {}

  const int Size;

  void Enqueue(T item) {
    std::lock_guard lock(mutex);
    items.push_back(std::move(item));
    while (static_cast<int>(items.size()) > Size) items.pop_front();
  }
  // Removes every item and yields them oldest first.
  std::vector<T> DequeueAll() {
    std::lock_guard lock(mutex);
    std::vector<T> all(std::make_move_iterator(items.begin()),
                       std::make_move_iterator(items.end()));
    items.clear();
    return all;
  }
  // A copy of the oldest item that matches, scanning oldest to newest.
  template <class Pred>
  std::optional<T> FindFirst(Pred pred) const {
    std::lock_guard lock(mutex);
    for (const auto& item : items) {
      if (pred(item)) return item;
    }
    return std::nullopt;
  }
  int Count() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(items.size());
  }

 private:
  mutable std::mutex mutex;
  std::deque<T> items;
};

}  // namespace tinfold::game
