#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/result.hpp"

namespace tinfold::content {

// One service object per type, registered once at start-up and found by every scene.
// Types are checked by the compiler, so a provider can never be of the wrong type.
class GameServiceContainer {
 public:
  template <class T>
  Result<void> AddService(std::shared_ptr<T> provider) {
    if (!provider) return Fail("provider is missing");
    auto [it, added] = services.try_emplace(std::type_index(typeid(T)), std::move(provider));
    if (!added)
      return Fail(std::string("a service of this type is already registered: ") + typeid(T).name());
    return {};
  }

  // The registered object, or nullptr.
  template <class T>
  T* GetService() const {
    auto it = services.find(std::type_index(typeid(T)));
    return it == services.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  template <class T>
  bool RemoveService() {
    return services.erase(std::type_index(typeid(T))) > 0;
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> services;
};

}  // namespace tinfold::content
