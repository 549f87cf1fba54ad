#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/catalogue_container.hpp"
#include "content/display_service.hpp"
#include "content/file_helpers.hpp"
#include "content/game_service.hpp"
#include "content/loading_listener.hpp"
#include "content/player_service.hpp"
#include "content/signal.hpp"
#include "content/thumbnail_maker.hpp"
#include "platform/cancellation.hpp"
#include "platform/clock.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/preferences.hpp"
#include "platform/tasks.hpp"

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

 private:
  enum class Stage { Load, Check, Cleanup, Convert, Copy, Decompress, Reimport, Store, Done };

  void Enter(Stage stage);
  void Run(Stage stage);
  void Next();
  void Fail(const std::string& what);
  // `f` run on the main thread while this pipeline lives and the stage has not moved
  // on; an exception it throws fails the stage instead of escaping into the frame loop.
  template <class F>
  auto Step(F f);
  bool Cancelled() const { return cancellation.IsCancellationRequested(); }

  void Load();
  void Check();
  void Cleanup();
  void Convert();
  void ConvertFile(std::shared_ptr<std::vector<std::string>> files, std::size_t at);
  void Copy();
  void CheckContainer(bool fromPackage, std::function<void(Result<void>)> done);
  void Decompress();
  void Reimport();
  void Store();
  void Done();

  // One picture of a thumbnail batch: its name and entry, the look its save record
  // asks for, and how to read its record.
  struct ThumbnailJob {
    std::string Name;
    Picture Entry;
    ThumbnailLook Look = ThumbnailLook::Grey;
    std::function<void(std::function<void(Result<platform::Bytes>)>)> ReadRecord;
  };
  // Draws `count` thumbnails with at most ThumbnailWindow pictures in work at once, so
  // reading, drawing and writing overlap while memory stays bounded; `status(k)` reports
  // the k-th picture done, always in order. `then` runs when the batch is over or, after
  // a cancellation, once the pictures in work have finished.
  void RunThumbnails(std::size_t count, std::function<ThumbnailJob(std::size_t)> job,
                     std::function<void(std::size_t k)> status, std::function<void()> then);
  void LaunchThumbnails();
  void DrawThumbnail(std::size_t index, ThumbnailJob job);
  void ThumbnailDone(std::size_t index);

  static constexpr std::size_t ThumbnailWindow = 4;
  struct ThumbnailBatch {
    std::size_t Count = 0;
    std::size_t Launched = 0;
    std::size_t Reported = 0;
    std::size_t InWork = 0;
    std::vector<bool> Finished;
    std::function<ThumbnailJob(std::size_t)> Job;
    std::function<void(std::size_t)> Status;
    std::function<void()> Then;
  };

  LoadingContext context;
  LoadingListener& listener;
  platform::CancellationSource cancellation;
  platform::ScheduleHandle handOver;
  std::string screenSize;
  Stage stage = Stage::Load;
  std::uint64_t epoch = 0;
  bool catalogueBroken = false;
  bool unpacked = false;
  bool handedOver = false;
  bool stopped = false;
  int failedSteps = 0;
  ThumbnailBatch batch;
  AliveToken alive;
};

template <class F>
auto LoadingPipeline::Step(F f) {
  return alive.Guard([this, at = epoch, f = std::move(f)](auto&&... args) mutable {
    if (at != epoch) return;
    try {
      f(std::forward<decltype(args)>(args)...);
    } catch (const std::exception& e) {
      Fail(std::string("unexpected error: ") + e.what());
    }
  });
}

}  // namespace tinfold::content
