// What scrolling a picture list costs: a recomputation of the visible range with the
// rebinding of the pooled buttons it brings, and laying out a whole list (Show).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engagement/analytics.hpp"
#include "lobby/pictures_view.hpp"
#include "platform/headless/fake_web_client.hpp"
#include "platform/headless/memory_file_system.hpp"
#include "platform/headless/virtual_clock.hpp"
#include "platform/main_queue.hpp"
#include "platform/manual_scheduler.hpp"
#include "platform/memory_preferences.hpp"
#include "records/file_helpers.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/recording_opener.hpp"
#include "util/display_service.hpp"

namespace {

using namespace tinfold;

class BenchScroll final : public lobby::IListScroll {
 public:
  float ContentPos = 0;
  float Height = 0;
  float GridWidth() const override { return 1080; }
  float ViewportHeight() const override { return 1600; }
  float ContentY() const override { return ContentPos; }
  float ContentScaleY() const override { return 1080.0f / 1280.0f; }
  void SetContentScale(float) override {}
  void SetContentHeight(float height) override { Height = height; }
  void SetVerticalNormalizedPosition(float p) override {
    ContentPos = (1 - p) * std::max(0.0f, Height * ContentScaleY() - ViewportHeight());
  }
  bool IsActive() const override { return true; }
  platform::Vec2 Velocity() const override { return {}; }
  void StopMovement() override {}
};

// A library of `count` pictures, every seventh big, shown in the normal layout.
struct World {
  platform::PooledTaskRunner runner{1};
  platform::MemoryFileSystem fs{runner};
  platform::FakeWebClient web{runner};
  platform::MemoryPreferences prefs;
  platform::VirtualClock clock;
  platform::ManualScheduler scheduler;
  content::FileHelpers files{fs, web, "file:///packaged/"};
  content::GameService game{files};
  content::PlayerService player{prefs, clock};
  content::RemoteDataService remote{prefs, files, nullptr};
  content::DisplayService display;
  engagement::NullAnalytics analytics;
  screens::RecordingOpener opener;
  lobby::LobbyServices services{game,      player, remote,    display, files,
                                analytics, runner, scheduler, opener,  {}};
  BenchScroll scroll;
  lobby::PicturesView grid{services, scroll};
  lobby::PictureViewModels models;
  std::vector<std::string> names;

  explicit World(int count) {
    for (int i = 0; i < count; ++i) {
      content::Picture p;
      p.Level = 1 + i % 3;
      p.IsBig = i % 7 == 3;
      names.push_back("pic" + std::to_string(i));
      game.Data.Pictures.Set(names.back(), p);
      if (i % 5 == 0) remote.SocialData.PictureSocial.Set(names.back(), {0, 100 * i, 0, 0});
    }
    models = lobby::BuildViewModels(game.Data.Pictures, &game.Data, game.Save);
    grid.Start();
    grid.Show(game.Data.Pictures, models, names);
  }
};

// Each iteration scrolls by three quarters of a screen (so about half the buttons are
// rebound, the rest stay) and
// recomputes the visible range, as one throttled step of a fling does.
void BM_ScrollOptimize(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)));
  const float range = std::max(
      1.0f, world.scroll.Height * world.scroll.ContentScaleY() - world.scroll.ViewportHeight());
  float position = 0;
  int flip = 0;
  for (auto _ : state) {
    position += 1200;
    if (position > range) position = 0;
    world.scroll.ContentPos = position;
    // A new normalised position each time, so the grid takes it as a scroll.
    world.grid.Scrolled({0, (++flip % 2) ? 0.25f : 0.75f});
    world.grid.ScrollOptimize();
    benchmark::DoNotOptimize(world.grid.Pool().front()->ID);
  }
  state.counters["pool"] = static_cast<double>(world.grid.Pool().size());
}
BENCHMARK(BM_ScrollOptimize)->Arg(15)->Arg(1500);

// Laying out a whole list again, as a category switch or a deletion does.
void BM_Show(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    world.grid.Show(world.game.Data.Pictures, world.models, world.names);
    benchmark::DoNotOptimize(world.grid.Layout().ContentHeight);
  }
}
BENCHMARK(BM_Show)->Arg(15)->Arg(1500);

}  // namespace

BENCHMARK_MAIN();
