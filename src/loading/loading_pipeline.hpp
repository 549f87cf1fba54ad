#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "loading/loading_listener.hpp"
#include "platform/cancellation.hpp"
#include "platform/clock.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/preferences.hpp"
#include "platform/task.hpp"
#include "platform/tasks.hpp"
#include "records/catalogue_container.hpp"
#include "records/file_helpers.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "records/thumbnail_maker.hpp"
#include "remote/remote_data_service.hpp"
#include "util/display_service.hpp"

namespace tinfold::content {

// What the pipeline works with; all of it outlives the pipeline.
struct LoadingContext {
  GameService& Game;
  PlayerService& Player;
  DisplayService& Display;
  FileHelpers& Files;
  platform::Preferences& Preferences;  // the first version's date keys
  const platform::Clock& Clock;
  platform::TaskRunner& Runner;  // thumbnails are drawn and encoded on its workers
  platform::FrameScheduler& Scheduler;
  // The pending social changes, for a finish that a kill broke off; null: none is completed.
  RemoteDataService* Remote = nullptr;
};

// The start-up: load the records, and unless the unpacked files are current (same
// catalogue checksum, same screen size), clean up, convert data of the first version,
// copy the container, draw every thumbnail and hand over to the lobby. A failure inside a
// step is logged and the next step runs; the unpack is then not marked as done, so the
// next start tries again. Only a cancellation stops it short of the hand-over.
class LoadingPipeline {
 public:
  LoadingPipeline(LoadingContext context, LoadingListener& listener);
  ~LoadingPipeline();
  LoadingPipeline(const LoadingPipeline&) = delete;
  LoadingPipeline& operator=(const LoadingPipeline&) = delete;

  // The loading scene's first frame: refreshes the display facts, creates the folders and
  // starts the pipeline for a screen of that size in pixels.
  void Start(int screenWidth, int screenHeight);
  // The loading scene is going: stops before the next picture.
  void Cancel() { cancellation.Cancel(); }

  // Set once LoadDone has been called.
  bool HandedOver() const { return handedOver; }
  // Set when a cancellation ended the pipeline short of the hand-over.
  bool Stopped() const { return stopped; }
  // True when the last run unpacked (the files were not current).
  bool Unpacked() const { return unpacked; }
  // Steps that failed in this run (logged), for tests and tools.
  int FailedSteps() const { return failedSteps; }

  // "(1080, 1920)"
  static std::string ScreenSizeText(int width, int height);

  // Pictures whose thumbnails are in work at once.
  static constexpr std::size_t ThumbnailWindow = 16;

 private:
  platform::Task<void> Run();
  platform::Task<void> CreateFolders();
  platform::Task<bool> Load();
  // Unless the unpacked files are current: every step from the cleanup to the store.
  platform::Task<void> Unpack();
  // Runs one step of the unpack: a failure or an exception inside it is logged and
  // counted, and the pipeline goes on with the next step.
  platform::Task<void> Step(const char* name, platform::Task<Result<void>> step);
  platform::Task<Result<void>> Cleanup();
  platform::Task<void> CleanImports();
  platform::Task<Result<void>> Convert();
  platform::Task<void> ConvertFile(std::string file);
  platform::Task<Result<void>> Copy();
  platform::Task<Result<void>> CheckContainer(bool fromPackage);
  platform::Task<Result<void>> VerifyContainer(std::shared_ptr<const platform::Bytes> bytes);
  platform::Task<Result<void>> Decompress();
  platform::Task<Result<void>> Reimport();
  platform::Task<Result<void>> SyncCache();
  platform::Task<void> Store();
  bool Cancelled() const { return cancellation.IsCancellationRequested(); }

  // Completes a finish that the last run broke off (FinishJournal).
  platform::Task<void> CompleteFinish();
  // One picture of a thumbnail batch: its name and entry, the look its save record
  // asks for, and the read of its record (started when awaited).
  struct ThumbnailJob {
    std::string Name;
    Picture Entry;
    ThumbnailLook Look = ThumbnailLook::Grey;
    platform::Task<Result<platform::Bytes>> ReadRecord;
  };
  // Draws `count` thumbnails with at most ThumbnailWindow pictures in work at once, so
  // reading, drawing and writing overlap while memory stays bounded; `status(k)` reports
  // the k-th picture done, always in order. After a cancellation no picture starts, and
  // the pictures in work finish silently.
  platform::Task<void> DrawThumbnails(std::size_t count,
                                      std::function<ThumbnailJob(std::size_t)> job,
                                      std::function<void(std::size_t k)> status);
  platform::Task<Result<void>> DrawThumbnail(ThumbnailJob job);

  LoadingContext context;
  LoadingListener& listener;
  platform::CancellationSource cancellation;
  std::string screenSize;
  bool unpacked = false;
  bool handedOver = false;
  bool stopped = false;
  int failedSteps = 0;
  platform::FlowHandle flow;  // last: the flow goes before what it uses
};

}  // namespace tinfold::content
