// The services a scene test hands to the scenes: the holder that start-up leaves in the
// persistent scene, with services the test owns lent to it (they live as long as the test).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "loading/game_services.hpp"
#include "screens/screen_names.hpp"
#include "ui/scene_manager.hpp"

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

// The holder "GameServices" with the services tag and the given services.
template <class... S>
content::GameServices& ServicesObject(ui::SceneManager& scenes, S&&... services) {
  auto& holder = scenes.Persistent().Root().CreateChild(content::GameServices::ObjectName);
  holder.AddTag(screens::ScreenNames::ServicesTag);
  auto& s = holder.AddComponent<content::GameServices>();
  AddServices(s.Services, std::forward<S>(services)...);
  return s;
}

}  // namespace tinfold::testsupport
