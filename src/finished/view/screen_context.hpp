#pragma once

#include <memory>

#include "finished/finished_services.hpp"
#include "finished/view/finished_scenes.hpp"
#include "popups/stage_opener.hpp"
#include "ui/stage.hpp"
#include "util/display_service.hpp"

namespace tinfold::finished {

// The services of one finished-picture screen or popup, found through the object
// tagged "Services", with the opener, loader and sharer built on the platform.
class ScreenContext {
 public:
  // None when the services are missing (the scene then loads "Loading").
  static std::unique_ptr<ScreenContext> Find(ui::Stage& stage, FinishedPlatform& platform);

  FinishedServices Services();
  content::DisplayService& Display() const { return display; }
  FinishedPlatform& Platform() const { return platform; }
  screens::ScreenOpener& Screens() { return opener; }

  ScreenContext(ui::Stage& stage, FinishedPlatform& platform, content::GameService& game,
                content::PlayerService& player, content::RemoteDataService& remote,
                content::DisplayService& display, engagement::Analytics& analytics);

 private:
  ui::Stage& stage;
  FinishedPlatform& platform;
  content::GameService& game;
  content::PlayerService& player;
  content::RemoteDataService& remote;
  content::DisplayService& display;
  engagement::Analytics& analytics;
  popups::StageOpener opener;
  ViewLoader loader;
  PictureSharer sharer;
};

}  // namespace tinfold::finished
