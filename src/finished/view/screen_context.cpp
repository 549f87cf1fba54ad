#include "finished/view/screen_context.hpp"
#include "loading/game_services.hpp"
#include "screens/screen_names.hpp"

namespace tinfold::finished {

namespace {
// For a build whose container has no analytics service.
engagement::NullAnalytics noAnalytics;
}  // namespace

ScreenContext::ScreenContext(ui::Stage& stage, FinishedPlatform& platform,
                             content::GameService& game, content::PlayerService& player,
                             content::RemoteDataService& remote, content::DisplayService& display,
                             engagement::Analytics& analytics)
    : stage(stage),
      platform(platform),
      game(game),
      player(player),
      remote(remote),
      display(display),
      analytics(analytics),
      opener(stage.Scenes(), platform.Graphics),
      loader(platform.Files, platform.Tasks),
      sharer(platform.Files, platform.Tasks, platform.Share) {}

std::unique_ptr<ScreenContext> ScreenContext::Find(ui::Stage& stage, FinishedPlatform& platform) {
  auto* holder = stage.Scenes().FindWithTag(screens::ScreenNames::ServicesTag);
  auto* found = holder ? holder->GetComponent<content::GameServices>() : nullptr;
  if (!found) return nullptr;
  auto& container = found->Services;
  auto* game = container.GetService<content::GameService>();
  auto* player = container.GetService<content::PlayerService>();
  auto* remote = container.GetService<content::RemoteDataService>();
  auto* display = container.GetService<content::DisplayService>();
  if (!game || !player || !remote || !display) return nullptr;
  auto* analytics = container.GetService<engagement::Analytics>();
  return std::make_unique<ScreenContext>(stage, platform, *game, *player, *remote, *display,
                                         analytics ? *analytics : noAnalytics);
}

FinishedServices ScreenContext::Services() {
  return FinishedServices{game,   player, remote, analytics, platform.Clock, stage.Scheduler(),
                          loader, sharer, opener};
}

}  // namespace tinfold::finished
