/*
 * Looks up the services held in the holder's container and hands them on, as one bundle for
 * screens or singly for the reminder.
 */
#include "loading/game_services.hpp"

#include "engagement/analytics.hpp"
#include "engagement/notifications_service.hpp"
#include "import/native_service.hpp"
#include "music/audio_service.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "remote/remote_data_service.hpp"
#include "util/display_service.hpp"

namespace tinfold::content {

std::optional<content::Services> GameServices::Handed() const {
  auto* game = Services.GetService<GameService>();
  auto* player = Services.GetService<PlayerService>();
  auto* remote = Services.GetService<RemoteDataService>();
  auto* display = Services.GetService<DisplayService>();
  // These four are passed on as references, so each must exist. The others go in as pointers that
  // may be null, so their absence does not stop the bundle and its users have to check.
  if (!game || !player || !remote || !display) return std::nullopt;
  return content::Services{*game,
                           *player,
                           *remote,
                           *display,
                           Files.get(),
                           Services.GetService<engagement::Analytics>(),
                           Services.GetService<engagement::AudioService>(),
                           Services.GetService<import::NativeService>()};
}

engagement::NotificationsService* GameServices::Reminder() const {
  return Services.GetService<engagement::NotificationsService>();
}

}  // namespace tinfold::content
