#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "finished/view/finished_scenes.hpp"
#include "finished_harness.hpp"
#include "loading/game_services.hpp"
#include "popups/popup_helpers.hpp"
#include "popups/stage_opener.hpp"
#include "support/scene_services.hpp"
#include "ui/scene.hpp"
#include "ui/stage_fixture.hpp"
#include "util/display_service.hpp"

namespace tinfold::finished::testing {

// The finished-picture scenes on a headless stage, with the services on their object.
struct FinishedScenes : tinfold::testing::StageFixture {
  platform::PooledTaskRunner runner{2};
  platform::MemoryFileSystem fs{runner};
  platform::FakeWebClient web{runner};
  platform::MemoryPreferences prefs;
  platform::VirtualClock clock;
  FakeShareTarget share{runner};
  FinishedPlatform finishedPlatform{fs, runner, clock, &graphics, &share};
  content::GameServices* services = nullptr;  // owns them, as the loading scene's holder does
  content::ServiceHub hub;
  popups::StageOpener opener{stage.Scenes(), nullptr};
  content::GameService* game = nullptr;
  content::PlayerService* player = nullptr;
  content::RemoteDataService* remote = nullptr;
  picture::PaintData picture = MakePicture(30, 20, 4);

  void SetUp() override {
    auto& scenes = stage.Scenes();
    RegisterFinishedScenes(opener, hub, finishedPlatform);
    opener.Register("Lobby", [](ui::Scene&) {});
    opener.Register("Loading", [](ui::Scene&) {});
    opener.Register("Information", [](ui::Scene&) {});
    Open("Lobby", nullptr);
    services = &testsupport::ServicesObject(scenes);
    services->Files = std::make_unique<content::FileHelpers>(fs, web, "file:///packaged/");
    auto g = std::make_shared<content::GameService>(*services->Files);
    auto p = std::make_shared<content::PlayerService>(prefs, clock);
    LogCapture quiet;
    auto r = std::make_shared<content::RemoteDataService>(prefs, *services->Files, nullptr);
    game = g.get();
    player = p.get();
    remote = r.get();
    testsupport::AddServices(services->Services, g, p, r,
                             std::make_shared<content::DisplayService>());
    HandOver();
    Run(0.1);

    content::Picture entry{picture.Width, picture.Height, 4, 2, false, 0, 0};
    game->Data.Pictures.Set("cat", entry);
    fs.Files()["gamedata.bytes"] = ContainerBytes({picture});
    content::PictureSave save;
    save.Time = 3723;
    game->Save.Pictures.Set("cat", save);
  }
  // The holder's services to the screens built from now on.
  void HandOver() { hub.Set(*services->Handed()); }
  // Frames of game time, with the main queue drained before each.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += FrameTime) {
      runner.Queue().Drain();
      Frame();
    }
  }
  // Frames until `done`, for at most 10 s of real time: the workers' rendering and
  // encoding take many frames in a sanitizer build on a busy machine.
  bool RunUntil(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      runner.Queue().Drain();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      Frame();
    }
    return true;
  }
  template <class View>
  View* Find(const char* scene) {
    auto* s = stage.Scenes().FindScene(scene);
    if (!s) return nullptr;
    auto* object = s->FindObject(scene);
    return object ? object->GetComponent<View>() : nullptr;
  }
  // A finger's tap on the middle of the scene object `name` of `scene`, as a player
  // presses a button; false when it is not there or not shown.
  bool Press(const char* scene, const char* name) {
    auto* s = stage.Scenes().FindScene(scene);
    auto* object = s ? s->Root().FindDescendant(name) : nullptr;
    if (!object || !object->ActiveInHierarchy()) return false;
    auto r = object->Rect().ScreenRect();
    Tap({r.X + r.Width / 2, r.Y + r.Height / 2});
    runner.Queue().Drain();
    return true;
  }
  void Load(screens::Parameters params) {
    ASSERT_TRUE(opener.Open(std::move(params)));
    Frame();
  }
};

}  // namespace tinfold::finished::testing
