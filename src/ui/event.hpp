#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace tinfold::ui {

// A list of listeners that a control notifies (a click, a new value). Listeners
// added or removed while it fires take effect from the next Invoke.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    listeners.push_back({++lastId, std::move(listener)});
    return lastId;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners, [id](const Entry& e) { return e.Id == id; });
  }
  void RemoveAllListeners() { listeners.clear(); }
  size_t Count() const { return listeners.size(); }

  void Invoke(Args... args) const {
    const auto copy = listeners;
    for (const auto& e : copy) e.Call(args...);
  }

 private:
  struct Entry {
    int Id;
    Listener Call;
  };
  std::vector<Entry> listeners;
  int lastId = 0;
};

}  // namespace tinfold::ui
