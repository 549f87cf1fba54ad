#pragma once

#include "content/display_service.hpp"
#include "content/file_helpers.hpp"
#include "content/game_service.hpp"
#include "content/player_service.hpp"
#include "content/remote_data_service.hpp"
#include "engagement/analytics.hpp"
#include "engagement/audio_service.hpp"
#include "import/native_service.hpp"
#include "lobby/lobby_ports.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/tasks.hpp"
#include "screens/screen_opener.hpp"

namespace tinfold::lobby {

// What the lobby's logic reaches: the services of the container and the platform
// pieces the lists need. All of it outlives the lobby scene.
struct LobbyServices {
  content::GameService& Game;
  content::PlayerService& Player;
  content::RemoteDataService& RemoteData;
  content::DisplayService& Display;
  content::FileHelpers& Files;
  engagement::Analytics& Analytics;
  platform::TaskRunner& Tasks;
  platform::FrameScheduler& Scheduler;
  screens::ScreenOpener& Screens;
  TextureFactory Textures;
  engagement::AudioService* Audio = nullptr;  // null: a build without music
  import::NativeService* Native = nullptr;    // null: the import offers the game's list
};

}  // namespace tinfold::lobby
