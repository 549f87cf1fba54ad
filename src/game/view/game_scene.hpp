#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engagement/analytics.hpp"
#include "game/game_controller.hpp"
#include "game/random_source.hpp"
#include "game/view/game_view.hpp"
#include "game/view/paint_view.hpp"
#include "platform/clock.hpp"
#include "platform/file_system.hpp"
#include "platform/rescue_files.hpp"
#include "platform/settings.hpp"
#include "platform/tasks.hpp"
#include "platform/window.hpp"
#include "popups/stage_opener.hpp"
#include "screens/services.hpp"
#include "ui/component.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::game::view {

// What the scene "Game" takes from the program; all of it outlives the scenes.
struct GameScenePlatform {
  platform::FileSystem& Files;
  platform::TaskRunner& Tasks;
  const platform::Clock& Clock;
  engagement::Analytics& Analytics;
  std::function<bool()> NetworkAvailable = {};  // empty: always online
  std::uint32_t Seed = 0;                       // 0: a fresh seed for every game
  // Its quit saves the open picture; null: no quit to listen to (tests).
  platform::Window* Window = nullptr;
  // The installation's settings (the mouse's left drag, the bomb's square, ...).
  platform::Settings Settings{};
  platform::RescueFiles* Rescue = nullptr;  // the watchdog's; null: none
};

// The scene's composition: the HUD and the picture view wired to the game
// controller, which runs on the scene's scheduler and opens screens through the
// scene manager. Lives on the scene object "GameController".
class GameScene final : public ui::Component {
 public:
  // A press of a zoom button: two steps of the + and - keys.
  static constexpr float ZoomButtonStep = game::GameKeys::ZoomStep * game::GameKeys::ZoomStep;
  static constexpr const char* SceneName = "Game";
  static constexpr const char* LoadFailedText = "This picture could not be opened.";

  // Handed by the scene's builder: the picture to open (none: back to "Loading"), the
  // services (null: none made yet, back to "Loading") and the stage's opener.
  GameScene(GameScenePlatform platform, std::optional<screens::GameParameters> parameters,
            const content::Services* services, screens::ScreenOpener& opener)
      : platform(std::move(platform)),
        parameters(std::move(parameters)),
        services(services),
        opener(opener) {}
  ~GameScene() override;

  GameController* Controller() const { return controller.get(); }
  view::GameView* Hud() const { return hud; }
  PaintView* Picture() const { return paintView; }

 protected:
  void Awake() override;
  void Start() override;
  void Update(double dt) override;
  void OnDestroy() override;

 private:
  void Wire();
  void ShowHint();

  GameScenePlatform platform;
  std::optional<screens::GameParameters> parameters;
  const content::Services* services;
  screens::ScreenOpener& opener;
  std::unique_ptr<SeededRandom> random;
  std::unique_ptr<GameController> controller;
  view::GameView* hud = nullptr;
  PaintView* paintView = nullptr;
  bool awake = false;
  bool errorShown = false;
  platform::ScheduleHandle quitSubscription;
};

// Registers the scene "Game"; the program calls it once. `opener` and `services` must
// outlive the scene manager.
void RegisterGameScene(popups::StageOpener& opener, const content::ServiceHub& services,
                       GameScenePlatform platform);

}  // namespace tinfold::game::view
