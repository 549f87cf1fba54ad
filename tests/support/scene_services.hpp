// The services a scene test hands to the scenes: the holder that start-up leaves in the
// persistent scene, with services the test owns lent to it (they live as long as the test).
#pragma once

#include <utility>

#include "loading/game_services.hpp"
#include "screens/screen_names.hpp"
#include "support/service_set.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::testsupport {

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
