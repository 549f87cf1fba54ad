/*
 * Runs the start-up as a chain of stages on the main thread: Enter posts a stage to the main
 * queue, and Fail logs and moves on to the next. Enter also raises `epoch`; callbacks made by Step
 * carry the epoch of their stage, so late answers to an earlier one are dropped. Check decides
 * between the short way to Done and a full unpack. Container pictures and imported ones go through
 * the same thumbnail batch, one batch after the other. Failures add up in `failedSteps`, and Store
 * marks the unpack as current when that count is zero.
 */
#include "content/loading_pipeline.hpp"

#include <algorithm>
#include <utility>

#include "content/join.hpp"
#include "picture/progress_file.hpp"
#include "platform/log.hpp"

namespace tinfold::content {

namespace {

// Indexed by the number of a Stage, so the names must keep the order of that enum: 4 is Copy and
// gives "copy". The range is not checked.
const char* StageName(int stage) {
  static const char* const names[] = {"load",       "check",    "cleanup", "convert", "copy",
                                      "decompress", "reimport", "store",   "done"};
  return names[stage];
}

// Names that can stand in a file name of a per-picture folder.
bool UsableName(const std::string& name) {
  return picture::ProgressFile::PathFor(name).has_value();
}

}  // namespace

LoadingPipeline::LoadingPipeline(LoadingContext context, LoadingListener& listener)
    : context(context), listener(listener) {}

LoadingPipeline::~LoadingPipeline() {
  cancellation.Cancel();
}

std::string LoadingPipeline::ScreenSizeText(int width, int height) {
  return "(" + std::to_string(width) + ", " + std::to_string(height) + ")";
}

void LoadingPipeline::Start(int screenWidth, int screenHeight) {
  context.Display.Refresh(screenWidth, screenHeight);
  // Check compares this text with the stored one and Store saves it, so it must be set before the
  // first stage runs.
  screenSize = ScreenSizeText(screenWidth, screenHeight);
  auto join = Join::Create(Step([this]() { Enter(Stage::Load); }));
  for (const char* folder : {"thumbnails", "process", "shared", "import"}) {
    context.Files.Files().CreateFolder(folder, [folder, done = join->Add()](Result<void> created) {
      if (!created) {
        platform::LogError("folder ", folder, " cannot be created: ", created.error().Message);
      }
      // Called after a failure too, or the join would never finish and Load would not start.
      done();
    });
  }
  join->Seal();
}

void LoadingPipeline::Enter(Stage next) {
  // Raised before Step is called below, because Step captures the current epoch. The other way
  // round the posted Run would find a newer epoch and be dropped, and the pipeline would stand
  // still.
  ++epoch;
  stage = next;
  // Each stage starts from the main queue, so long runs of quick steps never deepen the stack.
  context.Runner.PostToMain(Step([this, next]() { Run(next); }));
}

void LoadingPipeline::Next() {
  if (stage == Stage::Done) return;
  Enter(static_cast<Stage>(static_cast<int>(stage) + 1));
}

// A failure in Copy (4), for example, leads to Decompress (5), and callbacks of Copy that are
// still out are dropped by the new epoch. The log line comes before Next, which changes `stage`.
void LoadingPipeline::Fail(const std::string& what) {
  ++failedSteps;
  platform::LogError("start-up step '", StageName(static_cast<int>(stage)), "' failed: ", what,
                     "; going on with the next step");
  Next();
}

void LoadingPipeline::Run(Stage current) {
  switch (current) {
    case Stage::Load:
      return Load();
    case Stage::Check:
      return Check();
    case Stage::Cleanup:
      return Cleanup();
    case Stage::Convert:
      return Convert();
    case Stage::Copy:
      return Copy();
    case Stage::Decompress:
      return Decompress();
    case Stage::Reimport:
      return Reimport();
    case Stage::Store:
      return Store();
    case Stage::Done:
      return Done();
  }
}

void LoadingPipeline::Load() {
  listener.Status(0.06f, "Check files ...");
  context.Game.LoadAsync(Step([this](Result<void> loaded) {
    if (!loaded) {
      // Without a catalogue no unpack may run: the cleanup would take every picture of
      // the player for one that is no longer there.
      catalogueBroken = true;
      ++failedSteps;
      platform::LogError("start-up: ", loaded.error().Message,
                         "; nothing is unpacked and no file is touched");
      listener.Failed(loaded.error().Message);
      // Goes past Store, so neither checksum nor screen size is written. Done still hands over, so
      // LoadDone follows Failed.
      return Enter(Stage::Done);
    }
    Enter(Stage::Check);
  }));
}

// On the short way the result of CheckContainer is not looked at: a bad container does not hold up
// the start, and the stored checksum stays as it is.
void LoadingPipeline::Check() {
  // With "(1080, 1920)" stored, a start at 1440 by 2560 gives "(1440, 2560)" and unpacks again,
  // even if the checksum is the same.
  if (context.Player.DataChecksum() == context.Game.Data.Checksum &&
      context.Player.ScreenSize() == screenSize) {
    // Nothing to unpack, but the pictures are read from the copy: a broken one is
    // replaced now rather than failing every picture until the next edition.
    return CheckContainer(false, Step([this](Result<void>) { Enter(Stage::Done); }));
  }
  unpacked = true;
  // Cleared first, so that an unpack cut short is done again at the next start.
  context.Player.DataChecksum("");
  Enter(Stage::Cleanup);
}

void LoadingPipeline::Copy() {
  listener.Status(0.18f, "Loading ...");
  CheckContainer(true, Step([this](Result<void> checked) {
                   if (!checked) return Fail(checked.error().Message);
                   if (stage == Stage::Copy) Enter(Stage::Decompress);
                 }));
}

// `fromPackage`: the packaged container replaces the copy if it checks out; otherwise
// the copy is checked first and replaced only when it does not. A package that does not
// check out never replaces a good copy; with no good copy it is still the best there is
// (its good records can be painted), and is copied. `done` fails unless all is well.
void LoadingPipeline::CheckContainer(bool fromPackage, std::function<void(Result<void>)> done) {
  const std::size_t count = context.Game.Data.Pictures.Size();
  auto verify = [this, count](std::shared_ptr<const platform::Bytes> bytes,
                              std::function<void(Result<void>)> then) {
    platform::RunAsync(
        context.Runner, [bytes, count] { return CatalogueContainer::Verify(*bytes, count); },
        Step(std::move(then)));
  };
  // Moves the bytes out of the shared buffer, so it must come after verify has answered and be
  // their last use. The first callback reports a failed write, the second the end of the write.
  // `then` leads to a new stage, so once the first has run, Step drops the second and no success
  // follows the failure.
  auto write = [this](std::shared_ptr<platform::Bytes> bytes,
                      std::function<void(Result<void>)> then) {
    context.Files.PersistentWriteAsync(
        GameService::ContainerFile, std::move(*bytes),
        Step([then]() { then(tinfold::Fail("the container copy was not written")); }),
        Step([then]() { then({}); }));
  };
  // The package did not check out (`package` null: it could not be read).
  auto keepCopy = [this, verify, write, done](std::shared_ptr<platform::Bytes> package,
                                              std::string packageError) {
    platform::LogError("start-up: ", packageError, "; the copy is kept if it is good");
    auto replace = [write, done, package, packageError](std::string copyError) {
      auto error = tinfold::Fail(packageError + ", and " + copyError);
      if (!package) return done(error);
      write(package, [done, error](Result<void>) { done(error); });
    };
    context.Files.PersistentReadAsync(
        GameService::ContainerFile, Step([verify, replace, done](platform::Bytes copy) {
          verify(std::make_shared<platform::Bytes>(std::move(copy)),
                 [replace, done](Result<void> good) {
                   if (good) return done({});
                   replace("the copy is broken too: " + good.error().Message);
                 });
        }),
        Step([replace]() { replace("there is no copy"); }));
  };
  auto copyPackage = [this, verify, write, keepCopy, done]() {
    context.Files.StreamingAssetsAsync(
        GameService::ContainerFile, Step([verify, write, keepCopy, done](platform::Bytes bytes) {
          auto package = std::make_shared<platform::Bytes>(std::move(bytes));
          verify(package, [write, keepCopy, done, package](Result<void> good) {
            if (!good) {
              return keepCopy(package,
                              "the packaged container is broken (" + good.error().Message + ")");
            }
            write(package, done);
          });
        }),
        Step([keepCopy]() { keepCopy(nullptr, "the packaged container cannot be read"); }));
  };
  if (fromPackage) return copyPackage();
  // Here copyPackage is the fallback for a broken or unreadable copy. If the package is bad as
  // well, keepCopy reads and verifies the copy a second time before it is replaced.
  context.Files.PersistentReadAsync(
      GameService::ContainerFile, Step([verify, copyPackage, done](platform::Bytes copy) {
        verify(std::make_shared<platform::Bytes>(std::move(copy)),
               [copyPackage, done](Result<void> good) {
                 if (good) return done({});
                 platform::LogError("start-up: the container copy is broken (",
                                    good.error().Message, "); copying it again from the package");
                 copyPackage();
               });
      }),
      Step([copyPackage]() {
        platform::LogError("start-up: the container copy cannot be read; copying it again");
        copyPackage();
      }));
}

void LoadingPipeline::Decompress() {
  listener.Status(0.2f, "Decompressing ...");
  CatalogueContainer::OpenAsync(
      context.Files.Files(), GameService::ContainerFile,
      Step([this](Result<CatalogueContainer> opened) {
        if (!opened) return Fail(opened.error().Message);
        auto container = std::make_shared<CatalogueContainer>(std::move(*opened));
        const auto& pictures = context.Game.Data.Pictures;
        // Used for the status alone; the number of thumbnails comes from the catalogue. It is not
        // zero when status is called, since that takes at least one picture.
        const std::size_t count = container->Count() > 0 ? container->Count() : pictures.Size();
        RunThumbnails(
            pictures.Size(),
            [this, container](std::size_t at) {
              // The record is read by the picture's position in the catalogue, so the container
              // must hold its records in the same order.
              const auto& [name, entry] = context.Game.Data.Pictures.At(at);
              return ThumbnailJob{
                  name, entry, LookOf(context.Game.Save.Pictures.Find(name), false),
                  [container, at](std::function<void(Result<platform::Bytes>)> done) {
                    container->ReadRecordBytesAsync(at, std::move(done));
                  }};
            },
            [this, count](std::size_t k) {
              // `k` counts from 1 and the bar shows the pictures before it: with 40 pictures, k =
              // 21 gives 0.2 + 0.8 * 20 / 40 = 0.6, and k = 40 gives 0.98.
              listener.Status(0.2f + 0.8f * static_cast<float>(k - 1) / static_cast<float>(count),
                              "Decompressing " + std::to_string(k) + "/" + std::to_string(count));
            },
            [this]() { Enter(Stage::Reimport); });
      }));
}

void LoadingPipeline::Reimport() {
  // RunThumbnails calls `then` after a cancellation as well, so one that came during Decompress is
  // noticed here.
  if (Cancelled()) {
    stopped = true;  // the loading scene is gone: no hand-over
    return;
  }
  const auto& pictures = context.Game.Import.Pictures;
  if (pictures.Empty()) return Enter(Stage::Store);
  listener.Status(0.0f, "Reimport ...");
  const std::size_t count = pictures.Size();
  RunThumbnails(
      count,
      [this](std::size_t at) {
        const auto& [name, entry] = context.Game.Import.Pictures.At(at);
        auto& fs = context.Files.Files();
        // The whole file is the one record.
        return ThumbnailJob{name, entry, LookOf(context.Game.Save.Pictures.Find(name), true),
                            [&fs, path = "import/" + name + ".bytes"](
                                std::function<void(Result<platform::Bytes>)> done) {
                              fs.ReadAll(path, std::move(done));
                            }};
      },
      [this, count](std::size_t k) {
        listener.Status(static_cast<float>(k) / static_cast<float>(count),
                        "Reimport " + std::to_string(k) + "/" + std::to_string(count));
      },
      [this]() {
        // Leaving here skips Store, so the checksum cleared in Check is not written back and the
        // next start unpacks again.
        if (Cancelled()) {
          stopped = true;
          return;
        }
        Enter(Stage::Store);
      });
}

void LoadingPipeline::RunThumbnails(std::size_t count, std::function<ThumbnailJob(std::size_t)> job,
                                    std::function<void(std::size_t k)> status,
                                    std::function<void()> then) {
  // A new batch replaces the counters and callbacks of the last, so that one must be over. With a
  // `count` of zero LaunchThumbnails starts nothing and calls `then` at once.
  batch = ThumbnailBatch{};
  batch.Count = count;
  batch.Finished.assign(count, false);
  batch.Job = std::move(job);
  batch.Status = std::move(status);
  batch.Then = std::move(then);
  LaunchThumbnails();
}

void LoadingPipeline::LaunchThumbnails() {
  // Cancellation is looked at before each picture; pictures in work finish first.
  while (batch.InWork < ThumbnailWindow && batch.Launched < batch.Count && !Cancelled()) {
    // Both counters go up before DrawThumbnail, which can fail at once and call ThumbnailDone,
    // where InWork is taken down again. With six pictures, 0 to 3 start here and 4 waits until one
    // of them is done.
    const std::size_t index = batch.Launched++;
    ++batch.InWork;
    DrawThumbnail(index, batch.Job(index));
  }
  if (batch.InWork == 0 && (batch.Launched == batch.Count || Cancelled())) {
    // Several posted launches can each find nothing in work; taking `Then` out first makes it run
    // once.
    auto then = std::exchange(batch.Then, {});
    if (then) then();
  }
}

// Must be called once for each launched picture, drawn or failed: a missed call would leave InWork
// above zero and the batch would never end.
void LoadingPipeline::ThumbnailDone(std::size_t index) {
  --batch.InWork;
  batch.Finished[index] = true;
  // After a cancellation the screen is going: pictures still in work finish silently.
  while (!Cancelled() && batch.Reported < batch.Count && batch.Finished[batch.Reported]) {
    // Reports in index order: if picture 2 finishes first, nothing is reported; picture 0 then
    // gives k = 1, and picture 1 gives k = 2 and k = 3 together.
    batch.Status(++batch.Reported);
    listener.ReleaseUnusedAssets();
  }
  // From the main queue: a run of pictures that fail at once never deepens the stack.
  context.Runner.PostToMain(Step([this]() { LaunchThumbnails(); }));
}

// Reads the record, then the progress file if the look needs it, draws on a worker and writes the
// file. The callbacks are built from the last step back to the first, as each captures the one
// that follows it.
void LoadingPipeline::DrawThumbnail(std::size_t index, ThumbnailJob job) {
  auto failed = [this, index, name = job.Name](const std::string& what) {
    ++failedSteps;
    platform::LogError("start-up: no thumbnail for '", name, "': ", what);
    ThumbnailDone(index);
  };
  if (!UsableName(job.Name)) return failed("not a usable file name");
  auto write = Step([this, index, name = job.Name, failed](Result<platform::Bytes> png) {
    if (!png) return failed(png.error().Message);
    // The drawing is thrown away after a cancellation, but the picture must still be counted out
    // of work.
    if (Cancelled()) return ThumbnailDone(index);
    context.Files.Files().WriteAll(ThumbnailPath(name), std::move(*png),
                                   Step([this, index, failed](Result<void> written) {
                                     if (!written) return failed(written.error().Message);
                                     ThumbnailDone(index);
                                   }));
  });
  // Drawn and encoded on a worker, which touches nothing but its own copies.
  auto draw = [this, look = job.Look, entry = job.Entry, write](platform::Bytes record,
                                                                platform::Bytes progress) {
    platform::RunAsync(
        context.Runner,
        [record = std::move(record), progress = std::move(progress), look, entry,
         widescreen = context.Display.Widescreen]() {
          return ThumbnailPng(record, progress, look, entry, widescreen);
        },
        write);
  };
  job.ReadRecord(Step([this, name = job.Name, look = job.Look, draw,
                       failed](Result<platform::Bytes> record) mutable {
    if (!record) return failed(record.error().Message);
    if (look != ThumbnailLook::Progress) return draw(std::move(*record), {});
    context.Files.Files().ReadAll(
        "process/" + name + ".bytes",
        Step([draw, bytes = std::move(*record)](const Result<platform::Bytes>& progress) mutable {
          // A missing or unreadable progress file draws the picture unpainted.
          platform::Bytes marks;
          if (progress) marks = *progress;
          draw(std::move(bytes), std::move(marks));
        }));
  }));
}

void LoadingPipeline::Store() {
  context.Game.GameSaveAsync(Step([this]() {
    // Single pictures count too: one failed thumbnail among 200 leaves the checksum cleared, and
    // Check picks the full unpack at the next start.
    if (failedSteps == 0) {
      context.Player.DataChecksum(context.Game.Data.Checksum);
      context.Player.ScreenSize(screenSize);
    } else {
      platform::LogWarning("start-up: ", failedSteps,
                           " step(s) failed; the unpack runs again at the next start");
    }
    Enter(Stage::Done);
  }));
}

void LoadingPipeline::Done() {
  listener.Status(1.0f, "Done");
  handOver = context.Scheduler.AfterFrames(8, Step([this]() {
                                             listener.ReleaseUnusedAssets();
                                             // Set before the call, so a listener that asks
                                             // HandedOver() from inside LoadDone gets true.
                                             handedOver = true;
                                             listener.LoadDone();
                                           }));
}

}  // namespace tinfold::content
