#pragma once

#include <memory>
#include <optional>

#include "platform/frame_scheduler.hpp"
#include "records/file_helpers.hpp"
#include "records/game_service_container.hpp"
#include "screens/services.hpp"
#include "ui/component.hpp"

namespace tinfold::engagement {
class NotificationsService;
}  // namespace tinfold::engagement

namespace tinfold::content {

// The service holder: the scene object "GameServices", tagged "Services", kept across
// scene loads, which owns the services the start-up made; there is one per process.
// Screens are handed them by their builders (Handed), never look them up.
class GameServices final : public ui::Component {
 public:
  static constexpr const char* ObjectName = "GameServices";

  // The file helpers the services were made with; declared first, so they go last.
  std::unique_ptr<FileHelpers> Files;
  GameServiceContainer Services;
  // The application-quit subscription, bound to the holder's lifetime.
  platform::ScheduleHandle QuitSubscription;
  // Told when the holder goes, so no screen is built on services that are gone.
  ServiceHub* Hub = nullptr;

  // The services as a screen is handed them; none while one of the four first is missing.
  std::optional<content::Services> Handed() const;
  engagement::NotificationsService* Reminder() const;

 protected:
  void OnDestroy() override {
    if (Hub) Hub->Clear();
  }
};

}  // namespace tinfold::content
