#pragma once

#include <memory>

#include "platform/frame_scheduler.hpp"
#include "records/file_helpers.hpp"
#include "records/game_service_container.hpp"
#include "ui/component.hpp"

namespace tinfold::content {

// The service holder: the scene object "GameServices", tagged "Services", kept across
// scene loads. Every scene finds its services through it; there is one per process.
class GameServices final : public ui::Component {
 public:
  static constexpr const char* ObjectName = "GameServices";

  // The file helpers the services were made with; declared first, so they go last.
  std::unique_ptr<FileHelpers> Files;
  GameServiceContainer Services;
  // The application-quit subscription, bound to the holder's lifetime.
  platform::ScheduleHandle QuitSubscription;
};

}  // namespace tinfold::content
