#pragma once

#include "engagement/analytics.hpp"
#include "finished/picture_sharer.hpp"
#include "finished/view_loader.hpp"
#include "platform/clock.hpp"
#include "platform/frame_scheduler.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/screen_opener.hpp"

namespace tinfold::finished {

// What the finished-picture screens and popups use. Everything outlives the screens:
// the services live for the process, the rest belongs to the platform.
struct FinishedServices {
  content::GameService& Game;
  content::PlayerService& Player;
  content::RemoteDataService& Remote;
  engagement::Analytics& Analytics;
  const platform::Clock& Clock;
  platform::FrameScheduler& Scheduler;
  ViewLoader& Loader;
  PictureSharer& Sharer;
  screens::ScreenOpener& Screens;
};

}  // namespace tinfold::finished
