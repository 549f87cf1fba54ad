/*
 * Runs the game scene without a window or real files: the constructor writes the pictures into a
 * harness file system, fills the services that describe them and registers the scenes with the
 * opener. A test adjusts services such as the player's gifts, calls Open, then adds input and
 * steps frames. Game time moves only through Frame, which Seconds, Pump, Tap and Open all call.
 * Controls, scenes and analytics are then read back from the members.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engagement/recorded_analytics.hpp"
#include "game/popups/game_popups.hpp"
#include "game/view/game_scene.hpp"
#include "platform/input.hpp"
#include "platform/share.hpp"
#include "popups/stage_opener.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/services.hpp"
#include "support/content_harness.hpp"
#include "support/scene_services.hpp"
#include "ui/recording_graphics.hpp"
#include "ui/scene.hpp"
#include "ui/stage.hpp"
#include "util/display_service.hpp"

namespace tinfold::game::view::testing {

// Takes a shared file as the desktop's handler would, and keeps its path.
struct RecordingShare final : platform::ShareTarget {
  std::vector<std::string> Opened;
  std::string LocationOf(const std::string& dataPath) const override { return "/data/" + dataPath; }
  void Open(const std::string& dataPath, std::function<void(Result<void>)> done) override {
    Opened.push_back(dataPath);
    // Answers before Open returns, so a test need not step a frame; the path is already recorded
    // by then.
    done({});
  }
};

// The scene "Game" on the headless platform and a recorded screen of 1080 × 1920:
// a catalogue picture "first" of 30 × 20 cells in 12 colours, an imported 6 × 6 one,
// the four services on the "Services" object and the game's popups.
struct GameSceneFixture : ::testing::Test {
  static constexpr double FrameTime = 1.0 / 60.0;

  GameSceneFixture() {
    for (const char* folder : {"process", "thumbnails", "import"}) {
      harness.fs.CreateFolder(folder, [](Result<void>) {});
    }
    harness.runner.Queue().Drain();
    harness.Put("gamedata.bytes",
                content::testing::ContainerBytes({content::testing::MakePicture(30, 20, 12)}));
    harness.Put("import/ipx_1.bytes",
                content::testing::RecordBytes(content::testing::MakePicture(6, 6, 2)));
    // Sizes, colour counts and the name ipx_1 repeat what was written to the files above; change
    // both together.
    gameService.Data.Pictures.Set("first", content::Picture{30, 20, 12, 2, false, 0, 0});
    gameService.Import.Pictures.Set("ipx_1", content::Picture{6, 6, 2, -1, false, 0, 0});
    player.TutorialDisplayed = true;

    services.Set({gameService, player, remote, display});

    RegisterGameScene(opener, services,
                      {harness.fs, harness.runner, harness.clock, analytics, {}, 7});
    popups::RegisterGamePopups(opener, services, false,
                               {&harness.fs, &harness.runner, [this] { return &share; }});
    // Empty scenes are enough for a test to see by name that the game was left, as with Escape to
    // the lobby.
    for (const char* name : {"Lobby", "Loading", "Win"}) opener.Register(name, [](ui::Scene&) {});
  }

  // Queued work finishes before the tick that may use it. Input advances last, so events added
  // before the call are still there for this tick.
  void Frame() {
    harness.runner.Queue().Drain();
    harness.scheduler.Tick(FrameTime);
    input.NextFrame(harness.scheduler.Time());
  }
  void Seconds(double s) {
    // The slack absorbs rounding in the sum: 0.6 s is 36 frames, not a 37th for a total just under
    // 0.6.
    for (double t = 0; t < s - 1e-9; t += FrameTime) Frame();
  }
  bool Pump(const std::function<bool()>& done) {
    // The limit is real time, while each pass advances game time by one frame, so the game time
    // spent varies.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Frame();
    }
    return true;
  }
  void Tap(ui::Vec2 screen) {
    input.PointerDown(0, screen);
    Frame();
    input.PointerUp(0, screen);
    Frame();
  }

  // Opens the picture as the lobby does and waits until it can be painted.
  GameScene& Open(const std::string& name) {
    EXPECT_TRUE(opener.Open(screens::GameParameters{name}));
    EXPECT_TRUE(Pump([&] {
      auto* s = Scene();
      return s && s->Controller() &&
             s->Controller()->CurrentState() == GameController::State::Playing;
    }));
    return *Scene();
  }
  GameScene* Scene() const {
    // Looked up afresh at each call, and null until the scene and its controller object exist.
    auto* scene = const_cast<ui::Stage&>(stage).Scenes().FindScene("Game");
    if (!scene) return nullptr;
    auto* object = scene->FindObject("GameController");
    return object ? object->GetComponent<GameScene>() : nullptr;
  }
  std::string ActiveScene() {
    auto* scene = stage.Scenes().ActiveScene();
    return scene ? scene->Name() : "";
  }
  // The centre of a cell on screen.
  ui::Vec2 CellOnScreen(int x, int y) {
    // Follows the current pan and zoom, so ask again after either changes. Cell (15, 10) is taken
    // at (15.5, 10.5).
    return Scene()->Picture()->State().Viewport().PositionToScreenPoint(
        {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
  }

  content::testing::ContentHarness harness;
  content::GameService gameService{harness.files};
  content::PlayerService player{harness.prefs, harness.clock};
  content::DisplayService display;
  content::RemoteDataService remote{harness.prefs, harness.files, nullptr};
  engagement::RecordedAnalytics analytics;
  tinfold::testing::RecordingGraphics graphics;
  platform::InputState input;
  RecordingShare share;
  content::ServiceHub services;
  // Last, so the scenes go before the services they use.
  ui::Stage stage{harness.scheduler, &graphics, &input, {1080, 1920}};
  // Built from the stage's scenes, so it must be declared after the stage.
  popups::StageOpener opener{stage.Scenes(), &graphics};
};

}  // namespace tinfold::game::view::testing
