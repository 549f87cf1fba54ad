#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engagement/analytics.hpp"
#include "import/photo_import.hpp"
#include "platform/file_system.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/task.hpp"
#include "platform/tasks.hpp"
#include "platform/web_client.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "screens/screen_opener.hpp"
#include "util/display_service.hpp"

namespace tinfold::import {

// What the import screen shows; ImportView draws it.
class IImportView {
 public:
  virtual ~IImportView() = default;
  virtual void ShowPicture(const imageutil::RgbImage& image) = 0;
  virtual void Status(float percent, const std::string& status) = 0;
  // The analysis is done: the sliders and the done button appear.
  virtual void ShowDone() = 0;
};

struct ImportServices {
  content::GameService& Game;
  content::PlayerService& Player;
  const content::DisplayService& Display;
};

struct ImportPlatform {
  platform::FileSystem& Files;  // the data folder
  platform::WebClient& Web;     // the photo, through a file:// address
  platform::TaskRunner& Tasks;
  platform::FrameScheduler& Frames;
  engagement::Analytics& Analytics;
};

// "Import": turns the chosen photo into sixteen variants (four sizes, four palettes),
// shows the one the sliders choose and stores it as a new imported picture.
class ImportController {
 public:
  static constexpr const char* AnalyzingText = "Analyzing ...";
  static constexpr const char* FailedTitle = "OPP!";
  static constexpr const char* FailedText = "An error occurred while importing. Please try again!";
  static constexpr const char* ImportFolder = "import";
  // Taken names skipped before a save gives up.
  static constexpr int MaxNameTries = 1000;

  ImportController(ImportPlatform platform, ImportServices services, screens::ScreenOpener& opener,
                   IImportView& view, std::string filePath);

  // Starts the analysis; the scene's closing (this object's end) cancels it.
  void Start();
  void OnSliderValueChanged(int sizeLevel, int colorLevel);
  void OnBack();
  void OnDone();

  enum class Phase { Loading, Analyzing, Ready, Saving, Failed };
  Phase CurrentPhase() const { return phase; }
  const std::array<LevelSize, LevelCount>& Sizes() const { return sizes; }
  int SizeLevelChosen() const { return sizeLevel; }
  int ColorLevelChosen() const { return colorLevel; }
  // The variant of size level s and colour level c (slot c + 4 s).
  const imageutil::RgbImage& Variant(int s, int c) const { return buffers[c + 4 * s]; }
  int Progress() const { return progress->load(); }

 private:
  platform::Task<void> LoadAsync();
  platform::Task<void> DoneAsync();
  platform::Task<Result<void>> SavePicture(std::string name, imageutil::RgbImage variant);
  platform::Task<Result<std::string>> NextName();
  static std::string RecordPath(const std::string& name);
  void Failed();

  ImportPlatform platform;
  ImportServices services;
  screens::ScreenOpener& opener;
  IImportView& view;
  std::string filePath;
  Phase phase = Phase::Loading;
  std::array<LevelSize, LevelCount> sizes{};
  std::array<imageutil::RgbImage, VariantCount> buffers{};
  // Shared with the workers, which may finish after the screen has gone.
  std::shared_ptr<std::atomic<int>> progress = std::make_shared<std::atomic<int>>(0);
  int sizeLevel = 0;
  int colorLevel = 0;
  platform::ScheduleHandle statusStep;
  platform::FlowHandle flow;
};

}  // namespace tinfold::import
