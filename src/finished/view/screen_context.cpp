/*
 * Gathers the services a finished-picture screen or popup works with and adds a loader and a
 * sharer of its own. Make gives null without services, which the views take as a reason to leave.
 */
#include "finished/view/screen_context.hpp"

namespace tinfold::finished {

namespace {
// For a build whose container has no analytics service.
engagement::NullAnalytics noAnalytics;
}  // namespace

ScreenContext::ScreenContext(ui::Stage& stage, FinishedPlatform& platform,
                             screens::ScreenOpener& opener, content::GameService& game,
                             content::PlayerService& player, content::RemoteDataService& remote,
                             content::DisplayService& display, engagement::Analytics& analytics)
    : stage(stage),
      platform(platform),
      game(game),
      player(player),
      remote(remote),
      display(display),
      analytics(analytics),
      opener(opener),
      loader(platform.Files, platform.Tasks),
      sharer(platform.Files, platform.Tasks, platform.Share) {}

std::unique_ptr<ScreenContext> ScreenContext::Make(ui::Stage& stage, FinishedPlatform& platform,
                                                   screens::ScreenOpener& opener,
                                                   const content::Services* services) {
  if (!services) return nullptr;
  return std::make_unique<ScreenContext>(stage, platform, opener, services->Game, services->Player,
                                         services->Remote, services->Display,
                                         services->Analytics ? *services->Analytics : noAnalytics);
}

// The bundle is made anew on each call, but its sharer is the context's own, so the context must
// outlive whoever keeps the bundle.
FinishedServices ScreenContext::Services() {
  return FinishedServices{game,   player, remote, analytics, platform.Clock, stage.Scheduler(),
                          loader, sharer, opener};
}

}  // namespace tinfold::finished
