#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "app/game_script_commands.hpp"
#include "app/script_runner.hpp"
#include "app/settling_task_runner.hpp"
#include "game/view/game_scene_fixture.hpp"
#include "game/view/game_script_access.hpp"
#include "support/scene_services.hpp"
#include "ui/control_query.hpp"

namespace tinfold::app::testing {

// The game's worker jobs, counted so that every frame first waits for them: a
// script sees the same frames however fast the machine is, as in the program.
struct SettledTasks {
  platform::PooledTaskRunner pool{2};
  SettlingTaskRunner tasks{pool};
};

// Scripts run against the scene "Game" of the game scene fixture (the lobby, the
// loading and the win screens are empty scenes there), starting on the lobby.
class GameScriptFixture : public SettledTasks,
                          public game::view::testing::GameSceneFixture,
                          public ScriptTarget {
 protected:
  GameScriptFixture() {
    game::view::RegisterGameScene(opener, services,
                                  {harness.fs, tasks, harness.clock, analytics, {}, 7});
    services.Set({gameService, player, remote, display, nullptr, &analytics});
    AddGameScriptCommands(runner, stage, opener, services);
    opener.LoadScene("Lobby");
    runner.Frames(2);
  }
  ~GameScriptFixture() override { tasks.WaitJobs(std::chrono::seconds(5)); }

  // The exit of the script; what it printed is in `out` and `err`.
  ScriptExit Run(const std::string& script) {
    err.str("");
    return runner.Run(script);
  }

  game::GameController& Controller() { return *Scene()->Controller(); }
  int Mark(int x, int y) {
    const auto& data = *Controller().PaintData;
    return (*data.Process)[static_cast<std::size_t>(y * data.Width + x)];
  }

  // ScriptTarget
  void Frame(const std::function<void(platform::InputState&)>& inject) override {
    tasks.WaitJobs(std::chrono::seconds(5));
    pool.Queue().Drain();
    harness.runner.Queue().Drain();
    if (inject) inject(input);
    harness.scheduler.Tick(FrameTime);
    input.NextFrame(harness.scheduler.Time());
  }
  std::string ActiveScene() const override {
    auto* scene = const_cast<ui::Stage&>(stage).Scenes().ActiveScene();
    return scene ? scene->Name() : "";
  }
  std::vector<ScriptControl> Controls() const override {
    std::vector<ScriptControl> controls;
    for (const auto& c : ui::ListControls(const_cast<ui::Stage&>(stage))) {
      controls.push_back({c.Name, c.ScreenRect});
    }
    return controls;
  }
  Result<void> Screenshot(const std::string&) override { return {}; }
  bool QuitRequested() const override { return false; }
  void RequestQuit() override {}

  std::ostringstream out, err;
  ScriptRunner runner{*this, out, err};
};

}  // namespace tinfold::app::testing
