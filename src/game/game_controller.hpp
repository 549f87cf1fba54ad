#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/display_service.hpp"
#include "content/game_records.hpp"
#include "content/game_service.hpp"
#include "content/game_service_container.hpp"
#include "content/player_service.hpp"
#include "content/remote_data_service.hpp"
#include "engagement/analytics.hpp"
#include "game/chest.hpp"
#include "game/paint_controller.hpp"
#include "game/paint_listener.hpp"
#include "game/random_source.hpp"
#include "game/view_interfaces.hpp"
#include "import/imageutil/rgb_image.hpp"
#include "picture/game_view_model.hpp"
#include "picture/paint_data.hpp"
#include "picture/progress_store.hpp"
#include "platform/clock.hpp"
#include "platform/file_system.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/tasks.hpp"
#include "screens/screen_opener.hpp"

namespace tinfold::game {

// What the game scene takes from the platform; all of it outlives the scene.
struct GamePlatform {
  platform::FileSystem& Files;
  platform::TaskRunner& Tasks;
  platform::FrameScheduler& Scheduler;
  const platform::Clock& Clock;
  engagement::Analytics& Analytics;
  RandomSource& Random;
  std::function<bool()> NetworkAvailable = {};  // empty: always online
};

// The views the controller talks to; they outlive it.
struct GameViews {
  IGameView& Hud;
  IPaintView& Paint;
  IChestView* Chest = nullptr;
};

// Runs the scene "Game": opens the picture named by GameParameters (catalogue
// container or import file), resumes its progress, counts time, recounts after
// every painting action, saves every 120 seconds and on leaving, runs the gifts,
// and finishes the picture when its last cell is painted.
class GameController final : public PaintListener {
 public:
  enum class State { WaitingForArguments, Loading, Playing, Finished, Left };
  static constexpr double SaveInterval = 120.0;  // seconds
  static constexpr double GiftInitDelay = 0.8;   // seconds after the game starts

  GameController(GamePlatform platform, screens::ScreenOpener& screens, GameViews views);
  ~GameController() override;
  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  // Scene start, with the scene's arguments and the services. Without them it loads
  // "Loading" and returns false.
  bool Awake(const std::optional<screens::GameParameters>& parameters,
             content::GameServiceContainer* services);
  // First frame: starts loading the picture and the periodic save.
  void Start();

  std::string PictureName;
  std::optional<picture::PaintData> PaintData;
  content::GameService* GameService = nullptr;
  content::PlayerService* PlayerService = nullptr;
  content::DisplayService* DisplayService = nullptr;
  content::RemoteDataService* RemoteDataService = nullptr;
  picture::GameViewModel GameViewModel;

  State CurrentState() const { return state; }
  // Why loading stopped, when the picture record could not be read.
  const std::optional<std::string>& LoadError() const { return loadError; }
  PaintController& Painter() { return *paintController; }
  Chest& GiftChest() { return *chest; }

  // PaintListener
  void UpdatePaintInfo() override;
  void UpdateColorInfo() override;
  void UpdateColorInfo(int colorIx) override;
  void OnOpenChest(int giftId) override;
  void OnGiftDone() override;

  void UpdateGiftInfo();
  void OnGift(int giftId);
  // The pixel gift hint's close button: the gift is kept.
  void CancelGift();

  void OnInfoClick();
  void OnGiftHelpClick();
  void OpenHelp();
  void OnBack();
  void OnWinClick();
  void LikeValueChange(bool isOn);
  void BucketValueChange(bool isOn);
  void BombValueChange(bool isOn);

  // `done` runs when every write of the save has finished (or at once when skipped).
  void SaveAsync(std::function<void()> done = {});
  void BackAsync();
  void WinGame();

 private:
  void LoadCatalogue();
  void LoadImported();
  void Decoded(Result<picture::PaintData> record, int level);
  void LoadFailed(const std::string& message);
  void LoadDone();
  void StartGame();
  // Saves progress, thumbnail, records; false when there was nothing to save.
  bool SaveProgress(bool addPaints, std::function<void()> done);
  void WriteThumbnail(imageutil::RgbImage image, std::function<void()> done);
  void StoreRecords(std::function<void()> done);
  content::Picture CatalogueEntry() const;
  // Wraps a continuation so that it does nothing once the controller is gone.
  template <class F>
  auto Guard(F f) {
    return [weak = std::weak_ptr<bool>(alive), f = std::move(f)](auto&&... args) mutable {
      if (auto a = weak.lock(); a && *a) f(std::forward<decltype(args)>(args)...);
    };
  }

  GamePlatform platform;
  screens::ScreenOpener& opener;
  GameViews views;
  picture::ProgressStore progressStore;
  std::unique_ptr<Chest> chest;
  std::unique_ptr<PaintController> paintController;
  State state = State::WaitingForArguments;
  std::optional<std::string> loadError;
  bool winning = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  platform::ScheduleHandle saveTimer;
  platform::ScheduleHandle timeTimer;
  platform::ScheduleHandle giftInitTimer;
  platform::ScheduleHandle loadDoneStep;
};

}  // namespace tinfold::game
