#pragma once

#include <memory>
#include <optional>

#include "finished/finished_services.hpp"
#include "finished/view/finished_scenes.hpp"
#include "screens/screen_opener.hpp"
#include "screens/services.hpp"
#include "ui/stage.hpp"
#include "util/display_service.hpp"

namespace tinfold::finished {

// The services of one finished-picture screen or popup, as its builder is handed them,
// with the loader and sharer built on the platform.
class ScreenContext {
 public:
  // None when the services are missing (the scene then loads "Loading").
  static std::unique_ptr<ScreenContext> Make(ui::Stage& stage, FinishedPlatform& platform,
                                             screens::ScreenOpener& opener,
                                             const content::Services* services);

  FinishedServices Services();
  content::DisplayService& Display() const { return display; }
  FinishedPlatform& Platform() const { return platform; }
  screens::ScreenOpener& Screens() { return opener; }

  ScreenContext(ui::Stage& stage, FinishedPlatform& platform, screens::ScreenOpener& opener,
                content::GameService& game, content::PlayerService& player,
                content::RemoteDataService& remote, content::DisplayService& display,
                engagement::Analytics& analytics);

 private:
  ui::Stage& stage;
  FinishedPlatform& platform;
  content::GameService& game;
  content::PlayerService& player;
  content::RemoteDataService& remote;
  content::DisplayService& display;
  engagement::Analytics& analytics;
  screens::ScreenOpener& opener;
  ViewLoader loader;
  PictureSharer sharer;
};

// What a finished screen's builder hands its view: the arguments (none: opened without
// them), the services' context (null: none made yet) and the stage's opener.
template <class P>
struct Handed {
  std::optional<P> Parameters;
  std::unique_ptr<ScreenContext> Context;
  screens::ScreenOpener& Opener;
};

}  // namespace tinfold::finished
