#include "loading/loading_pipeline.hpp"

#include <deque>
#include <utility>

#include "picture/file_limits.hpp"
#include "picture/progress_file.hpp"
#include "platform/log.hpp"
#include "remote/finish_journal.hpp"

namespace tinfold::content {

namespace {

// Names that can stand in a file name of a per-picture folder.
bool UsableName(const std::string& name) {
  return picture::ProgressFile::PathFor(name).has_value();
}

platform::Task<Result<platform::Bytes>> PackagedFile(FileHelpers& files, std::string path) {
  auto bytes = co_await files.StreamingAssetsAsync(path);
  if (!bytes) co_return Fail("the packaged " + path + " cannot be read");
  co_return std::move(*bytes);
}

// True when written. The copy is a cache: a broken one is copied again at the next start.
platform::Task<bool> CacheWrite(FileHelpers& files, std::string path, platform::Bytes bytes) {
  auto written = co_await files.Files().WriteCache(path, std::move(bytes));
  if (!written) platform::LogWarning("writing ", path, " failed: ", written.error().Message);
  co_return written.has_value();
}

platform::Task<Result<platform::Bytes>> PersistentRead(FileHelpers& files, std::string path) {
  auto bytes = co_await files.PersistentReadAsync(path);
  if (!bytes) co_return Fail("there is no " + path);
  co_return std::move(*bytes);
}

// The frame keeps the container's table for the read.
platform::Task<Result<platform::Bytes>> ContainerRecord(
    std::shared_ptr<CatalogueContainer> container, std::size_t index) {
  co_return co_await container->ReadRecordBytesAsync(index);
}

// An imported picture's file: the whole file is the one record.
platform::Task<Result<platform::Bytes>> ImportedRecord(platform::FileSystem& files,
                                                       std::string name) {
  co_return co_await files.ReadAll("import/" + name + ".bytes", picture::MaxRecordFileBytes);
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
  screenSize = ScreenSizeText(screenWidth, screenHeight);
  flow = platform::StartFlow(Run());
}

platform::Task<void> LoadingPipeline::Run() {
  try {
    co_await CreateFolders();
    if (co_await Load()) {
      co_await CompleteFinish();
      co_await Unpack();
    }
  } catch (const std::exception& e) {
    // Whatever went wrong, the start-up must not stay on the loading screen.
    ++failedSteps;
    platform::LogError("start-up: unexpected error: ", e.what());
  }
  if (stopped) co_return;  // the loading scene is gone: no hand-over
  listener.Status(1.0f, "Done");
  co_await context.Scheduler.Frames(8);
  listener.ReleaseUnusedAssets();
  handedOver = true;
  listener.LoadDone();
}

platform::Task<void> LoadingPipeline::CompleteFinish() {
  if (!context.Remote) co_return;
  co_await FinishJournal::Resume(
      {context.Files.Files(), context.Game, context.Player, *context.Remote});
}

platform::Task<void> LoadingPipeline::Unpack() {
  if (context.Player.DataChecksum() == context.Game.Data.Checksum &&
      context.Player.ScreenSize() == screenSize) {
    // Nothing to unpack, but the pictures are read from the copy: a broken one is
    // replaced now rather than failing every picture until the next edition.
    co_await Step("container", CheckContainer(false));
    co_return;
  }
  unpacked = true;
  // Cleared first, so that an unpack cut short is done again at the next start.
  context.Player.DataChecksum("");
  co_await Step("cleanup", Cleanup());
  co_await Step("convert", Convert());
  co_await Step("copy", Copy());
  co_await Step("decompress", Decompress());
  if (!Cancelled()) co_await Step("reimport", Reimport());
  if (Cancelled()) {
    stopped = true;
    co_return;
  }
  // The thumbnails and the copy went out without a sync each; before the unpack counts as
  // done they are made durable at once.
  co_await Step("sync", SyncCache());
  co_await Store();
}

platform::Task<void> LoadingPipeline::CreateFolders() {
  std::vector<platform::StartedTask<Result<void>>> creating;
  const char* const folders[] = {"thumbnails", "process", "shared", "import", "history"};
  for (const char* folder : folders)
    creating.emplace_back(context.Files.Files().CreateFolder(folder));
  auto created = co_await platform::WhenAll(std::move(creating));
  for (std::size_t i = 0; i < created.size(); ++i) {
    if (!created[i]) {
      platform::LogError("folder ", folders[i], " cannot be created: ", created[i].error().Message);
    }
  }
}

platform::Task<bool> LoadingPipeline::Load() {
  listener.Status(0.06f, "Check files ...");
  auto loaded = co_await context.Game.LoadAsync();
  if (!loaded) {
    // Without a catalogue no unpack may run: the cleanup would take every picture of
    // the player for one that is no longer there.
    ++failedSteps;
    platform::LogError("start-up: ", loaded.error().Message,
                       "; nothing is unpacked and no file is touched");
    listener.Failed(loaded.error().Message);
    co_return false;
  }
  co_return true;
}

platform::Task<void> LoadingPipeline::Step(const char* name, platform::Task<Result<void>> step) {
  std::string failure;
  try {
    auto done = co_await std::move(step);
    if (!done) failure = done.error().Message;
  } catch (const std::exception& e) {
    failure = std::string("unexpected error: ") + e.what();
  }
  if (failure.empty()) co_return;
  ++failedSteps;
  platform::LogError("start-up step '", name, "' failed: ", failure,
                     "; going on with the next step");
}

platform::Task<Result<void>> LoadingPipeline::Copy() {
  listener.Status(0.18f, "Loading ...");
  co_return co_await CheckContainer(true);
}

platform::Task<Result<void>> LoadingPipeline::VerifyContainer(
    std::shared_ptr<const platform::Bytes> bytes) {
  auto verify = [bytes, count = context.Game.Data.Pictures.Size()] {
    return CatalogueContainer::Verify(*bytes, count);
  };
  co_return co_await context.Runner.Background(std::move(verify));
}

// `fromPackage`: the packaged container replaces the copy if it checks out; otherwise
// the copy is checked first and replaced only when it does not. A package that does not
// check out never replaces a good copy; with no good copy it is still the best there is
// (its good records can be painted), and is copied. Fails unless all is well.
platform::Task<Result<void>> LoadingPipeline::CheckContainer(bool fromPackage) {
  const char* file = GameService::ContainerFile;
  if (!fromPackage) {
    auto copy = co_await PersistentRead(context.Files, file);
    if (!copy) {
      platform::LogError("start-up: the container copy cannot be read; copying it again");
    } else if (auto good = co_await VerifyContainer(
                   std::make_shared<const platform::Bytes>(std::move(*copy)));
               good) {
      co_return Result<void>{};
    } else {
      platform::LogError("start-up: the container copy is broken (", good.error().Message,
                         "); copying it again from the package");
    }
  }
  std::string packageError;
  auto package = co_await PackagedFile(context.Files, file);
  if (!package) {
    packageError = "the packaged container cannot be read";
  } else {
    auto shared = std::make_shared<const platform::Bytes>(std::move(*package));
    auto good = co_await VerifyContainer(shared);
    if (good) {
      if (!co_await CacheWrite(context.Files, file, *shared)) {
        co_return Fail("the container copy was not written");
      }
      co_return Result<void>{};
    }
    packageError = "the packaged container is broken (" + good.error().Message + ")";
    package = *shared;
  }
  platform::LogError("start-up: ", packageError, "; the copy is kept if it is good");
  std::string copyError = "there is no copy";
  if (auto copy = co_await PersistentRead(context.Files, file)) {
    auto good = co_await VerifyContainer(std::make_shared<const platform::Bytes>(std::move(*copy)));
    if (good) co_return Result<void>{};
    copyError = "the copy is broken too: " + good.error().Message;
  }
  if (package) co_await CacheWrite(context.Files, file, std::move(*package));
  co_return Fail(packageError + ", and " + copyError);
}

platform::Task<Result<void>> LoadingPipeline::Decompress() {
  listener.Status(0.2f, "Decompressing ...");
  auto opened =
      co_await CatalogueContainer::OpenAsync(context.Files.Files(), GameService::ContainerFile);
  if (!opened) co_return std::unexpected(opened.error());
  auto container = std::make_shared<CatalogueContainer>(std::move(*opened));
  const auto& pictures = context.Game.Data.Pictures;
  const std::size_t count = container->Count() > 0 ? container->Count() : pictures.Size();
  auto job = [this, container](std::size_t at) {
    const auto& [name, entry] = context.Game.Data.Pictures.At(at);
    return ThumbnailJob{name, entry, LookOf(context.Game.Save.Pictures.Find(name), false),
                        ContainerRecord(container, at)};
  };
  auto status = [this, count](std::size_t k) {
    listener.Status(0.2f + 0.8f * static_cast<float>(k - 1) / static_cast<float>(count),
                    "Decompressing " + std::to_string(k) + "/" + std::to_string(count));
  };
  co_await DrawThumbnails(pictures.Size(), job, status);
  co_return Result<void>{};
}

platform::Task<Result<void>> LoadingPipeline::Reimport() {
  const auto& pictures = context.Game.Import.Pictures;
  if (pictures.Empty()) co_return Result<void>{};
  listener.Status(0.0f, "Reimport ...");
  const std::size_t count = pictures.Size();
  auto job = [this](std::size_t at) {
    const auto& [name, entry] = context.Game.Import.Pictures.At(at);
    return ThumbnailJob{name, entry, LookOf(context.Game.Save.Pictures.Find(name), true),
                        ImportedRecord(context.Files.Files(), name)};
  };
  auto status = [this, count](std::size_t k) {
    listener.Status(static_cast<float>(k) / static_cast<float>(count),
                    "Reimport " + std::to_string(k) + "/" + std::to_string(count));
  };
  co_await DrawThumbnails(count, job, status);
  co_return Result<void>{};
}

platform::Task<void> LoadingPipeline::DrawThumbnails(std::size_t count,
                                                     std::function<ThumbnailJob(std::size_t)> job,
                                                     std::function<void(std::size_t k)> status) {
  struct InWork {
    std::string Name;
    platform::StartedTask<Result<void>> Drawn;
  };
  std::deque<InWork> inWork;
  std::size_t launched = 0, reported = 0;
  while (launched < count || !inWork.empty()) {
    // Cancellation is looked at before each picture; pictures in work finish first.
    while (inWork.size() < ThumbnailWindow && launched < count && !Cancelled()) {
      auto next = job(launched++);
      auto name = next.Name;
      inWork.push_back(InWork{std::move(name),
                              platform::StartedTask<Result<void>>(DrawThumbnail(std::move(next)))});
    }
    if (inWork.empty()) break;
    auto drawn = co_await inWork.front().Drawn;
    if (!drawn) {
      ++failedSteps;
      platform::LogError("start-up: no thumbnail for '", inWork.front().Name,
                         "': ", drawn.error().Message);
    }
    inWork.pop_front();
    // After a cancellation the screen is going: pictures still in work finish silently.
    if (Cancelled()) continue;
    status(++reported);
    listener.ReleaseUnusedAssets();
  }
}

platform::Task<Result<void>> LoadingPipeline::DrawThumbnail(ThumbnailJob job) {
  if (!UsableName(job.Name)) co_return Fail("not a usable file name");
  auto& fs = context.Files.Files();
  auto record = co_await std::move(job.ReadRecord);
  if (!record) co_return std::unexpected(record.error());
  platform::Bytes marks;
  if (job.Look == ThumbnailLook::Progress) {
    // A missing or unreadable progress file draws the picture unpainted.
    if (auto progress = co_await fs.ReadAll(
            "process/" + job.Name + ".bytes",
            picture::MaxProgressFileBytes(static_cast<std::uint64_t>(job.Entry.CellCount())))) {
      marks = std::move(*progress);
    }
  }
  // Drawn and encoded on a worker, which touches nothing but its own copies.
  auto drawing = context.Runner.Background([record = std::move(*record), marks = std::move(marks),
                                            look = job.Look, entry = job.Entry,
                                            widescreen = context.Display.Widescreen]() {
    return ThumbnailPng(record, marks, look, entry, widescreen);
  });
  auto png = co_await std::move(drawing);
  if (!png) co_return std::unexpected(png.error());
  if (Cancelled()) co_return Result<void>{};
  co_return co_await fs.WriteCache(ThumbnailPath(job.Name), std::move(*png));
}

platform::Task<Result<void>> LoadingPipeline::SyncCache() {
  co_return co_await context.Files.Files().SyncCache();
}

platform::Task<void> LoadingPipeline::Store() {
  co_await context.Game.StoreSave();
  if (failedSteps == 0) {
    context.Player.DataChecksum(context.Game.Data.Checksum);
    context.Player.ScreenSize(screenSize);
  } else {
    platform::LogWarning("start-up: ", failedSteps,
                         " step(s) failed; the unpack runs again at the next start");
  }
}

}  // namespace tinfold::content
