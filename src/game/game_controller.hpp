#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engagement/analytics.hpp"
#include "game/chest.hpp"
#include "game/paint_controller.hpp"
#include "game/paint_listener.hpp"
#include "game/random_source.hpp"
#include "game/view_interfaces.hpp"
#include "imageutil/rgb_image.hpp"
#include "picture/game_view_model.hpp"
#include "picture/paint_data.hpp"
#include "picture/progress_store.hpp"
#include "platform/clock.hpp"
#include "platform/file_system.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/rescue_files.hpp"
#include "platform/settings.hpp"
#include "platform/task.hpp"
#include "platform/tasks.hpp"
#include "records/game_records.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/screen_opener.hpp"
#include "screens/services.hpp"
#include "util/display_service.hpp"
#include "util/signal.hpp"

namespace tinfold::game {

// What the game scene takes from the platform; all of it outlives the scene.
struct GamePlatform {
  platform::FileSystem& Files;
  platform::TaskRunner& Tasks;
  platform::FrameScheduler& Scheduler;
  const platform::Clock& Clock;
  engagement::Analytics& Analytics;
  RandomSource& Random;
  std::function<bool()> NetworkAvailable = {};   // empty: always online
  const platform::Settings* Settings = nullptr;  // null: the defaults
  // Where the painted cells go for the watchdog after every action; null: nowhere.
  platform::RescueFiles* Rescue = nullptr;
};

// The views the controller talks to; they outlive it.
struct GameViews {
  IGameView& Hud;
  IPaintView& Paint;
  IChestView* Chest = nullptr;
};

// Runs the scene "Game": opens the picture named by GameParameters (catalogue
// container or import file), resumes its progress, counts time, recounts after
// every painting action, saves every 120 seconds, 3 seconds after a burst of painting,
// on leaving and on quitting, runs the gifts, and finishes the picture when its last
// cell is painted.
class GameController final : public PaintListener {
 public:
  enum class State { WaitingForArguments, Loading, Playing, Finished, Left };
  static constexpr double SaveInterval = 120.0;  // seconds
  static constexpr double GiftInitDelay = 0.8;   // seconds after the game starts
  // A save follows the last painting action of a burst by this much, so a kill or a
  // power cut loses seconds of painting, not minutes.
  static constexpr double IdleSaveDelay = 3.0;
  // How long the undo button stays after a bomb tap, in seconds.
  static constexpr double UndoButtonSeconds = 3.0;

  // The picture to open and the services; either missing (a scene built before the
  // start-up or without arguments) and Awake goes back to "Loading".
  GameController(GamePlatform platform, screens::ScreenOpener& screens, GameViews views,
                 const content::Services* services,
                 std::optional<screens::GameParameters> parameters);
  ~GameController() override;
  static constexpr const char* RescueOwner = "game";
  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  // Scene start. Without the arguments or the services it loads "Loading" and returns false.
  bool Awake();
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
  void OnUndoable(bool bomb) override;

  // Ctrl+Z and the undo button: the last tap or stroke taken back, its cells open again,
  // the counts and the history as before it; saved as painting is.
  void Undo();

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

  // Saves progress, thumbnail and records; a save asked for while one runs follows it.
  void SaveAsync();
  void BackAsync();
  void WinGame();
  // The program is ending (quit, window closed, SIGTERM or SIGINT): the open picture is
  // saved as by SaveAsync; the program lets the writes finish before it ends.
  void OnApplicationQuit();

 private:
  // The flows, each in the order of its steps.
  platform::Task<void> Load();
  platform::Task<Result<picture::PaintData>> ReadCatalogueRecord(std::size_t index);
  platform::Task<Result<picture::PaintData>> ReadImportRecord();
  platform::Task<Result<picture::PaintData>> Decode(Result<platform::Bytes> bytes);
  // Saves, once more for each save asked for meanwhile.
  void RequestSave();
  platform::Task<void> Saving();
  platform::Task<void> Leave();
  platform::Task<void> Finish();
  // Progress file, thumbnail, save record, the stored records; nothing when nothing
  // is painted.
  platform::Task<void> SaveProgress();
  platform::Task<Result<void>> WriteThumbnail(imageutil::RgbImage image);
  platform::Task<Result<void>> StoreRecords();
  // Tells the player, once per streak of failed saves, that the disk is the reason.
  void SaveFailed(const Error& error);
  // Waits for the save under way, so that two saves never write the same files at once.
  platform::Task<void> SaveFinished();

  void LoadFailed(const std::string& message);
  void LoadDone();
  void StartGame();
  // The paint-state summary and its display; false when the picture is finished.
  bool Recount();
  // Makes the record (counting the start) or updates it.
  void UpdateSaveRecord();
  // The progress file as the marks stand, for a watchdog that saves while this thread
  // cannot; withdrawn once the picture is finished or left.
  void PublishRescue();
  void WithdrawRescue();
  content::Picture CatalogueEntry() const;

  GamePlatform platform;
  screens::ScreenOpener& opener;
  GameViews views;
  std::optional<screens::GameParameters> parameters;
  picture::ProgressStore progressStore;
  std::unique_ptr<Chest> chest;
  std::unique_ptr<PaintController> paintController;
  State state = State::WaitingForArguments;
  std::optional<std::string> loadError;
  bool winning = false;
  bool saveRunning = false;
  bool saveFailing = false;  // the last save failed for the disk, and the player was told
  bool saveAgain = false;
  // An undo opened every cell: the next save still writes, or the files would keep the
  // cells it took back.
  bool saveUnpainted = false;
  // The progress file holds painted cells: the picture opened with some, or a save wrote.
  bool marksSaved = false;
  content::Signal saveEnded;

  platform::ScheduleHandle saveTimer;
  platform::ScheduleHandle idleSaveTimer;
  platform::ScheduleHandle timeTimer;
  platform::ScheduleHandle giftInitTimer;
  platform::ScheduleHandle undoTimer;
  // Last: a flow is stopped before the members it uses go.
  platform::FlowHandle loading, saving, leaving, finishing;
};

}  // namespace tinfold::game
