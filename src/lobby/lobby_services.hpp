#pragma once

#include "engagement/analytics.hpp"
#include "import/native_service.hpp"
#include "lobby/lobby_ports.hpp"
#include "music/audio_service.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/tasks.hpp"
#include "records/file_helpers.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/screen_opener.hpp"
#include "util/display_service.hpp"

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
