// Services that a test owns, lent to a service set (they live as long as the test), or
// handed over to it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "records/game_service_container.hpp"

namespace tinfold::testsupport {

// A provider that leaves `object`'s lifetime to its owner.
template <class T>
std::shared_ptr<T> Borrow(T& object) {
  return std::shared_ptr<T>(&object, [](T*) {});
}

template <class T>
std::shared_ptr<T> Provider(T& object) {
  return Borrow(object);
}
template <class T>
std::shared_ptr<T> Provider(std::shared_ptr<T> owned) {
  return owned;
}

template <class S>
void AddService(content::GameServiceContainer& container, S&& service) {
  auto added = container.AddService(Provider(std::forward<S>(service)));
  EXPECT_TRUE(added.has_value()) << added.error().Message;
}

// Adds each service under its own type: a reference is lent, a shared pointer handed over.
template <class... S>
void AddServices(content::GameServiceContainer& container, S&&... services) {
  (AddService(container, std::forward<S>(services)), ...);
}

}  // namespace tinfold::testsupport
