#include "import/view/import_controller.hpp"

#include "import/native_service.hpp"
#include "lobby/lobby_controller.hpp"
#include "platform/folders.hpp"
#include "platform/log.hpp"
#include "records/constants.hpp"
#include "records/thumbnail_maker.hpp"
#include "screens/screen_names.hpp"

namespace tinfold::import {

using imageutil::RgbImage;

ImportController::ImportController(ImportPlatform platform, ImportServices services,
                                   screens::ScreenOpener& opener, IImportView& view,
                                   std::string filePath)
    : platform(platform),
      services(services),
      opener(opener),
      view(view),
      filePath(std::move(filePath)) {}

void ImportController::Start() {
  flow = platform::StartFlow(LoadAsync());
}

platform::Task<void> ImportController::LoadAsync() {
  // Outside the data folder, a photo is read like the packaged files: by its address.
  auto read = co_await platform.Web.Get(platform::FileUrl(filePath));
  if (!read) {
    platform::LogWarning("import: the photo cannot be read: ", read.error().Message);
    co_return Failed();
  }
  auto bytes = std::make_shared<const platform::Bytes>(std::move(read->Body));
  auto decode = [bytes] {
    return DecodePhoto(*bytes, NativeService::OrientationPhoto(*bytes), {.MakePreview = true});
  };
  auto decoded = co_await platform.Tasks.Background(std::move(decode));
  if (!decoded) {
    platform::LogWarning("import: the photo does not decode: ", decoded.error().Message);
    co_return Failed();
  }
  // The preview shows even a photo that is then refused as too small.
  view.ShowPicture(decoded->Preview);
  if (!decoded->Loaded()) co_return Failed();

  decoded->Preview = {};
  auto photo = std::make_shared<const UprightPhoto>(std::move(*decoded));
  bytes.reset();  // the file's bytes are not needed past the decoding
  sizes = ImportSizes(photo->Width(), photo->Height());
  phase = Phase::Analyzing;
  progress->store(0);
  statusStep = platform.Frames.EveryFrame([this](double) {
    int done = progress->load();
    if (done < VariantCount) view.Status(static_cast<float>(done) * 0.0625f, AnalyzingText);
  });

  // The four size levels at once; the colour levels of one level one after the other.
  auto cancel = co_await platform::Cancellation();
  std::vector<std::function<std::array<RgbImage, LevelCount>()>> levels;
  for (int i = 0; i < LevelCount; ++i) {
    auto level = [photo, size = sizes[i], counter = progress, cancel] {
      return AnalyzeLevel(*photo, size, *counter, cancel);
    };
    levels.push_back(std::move(level));
  }
  photo.reset();  // the levels hold it; it goes when the last of them is done
  auto variants = co_await platform.Tasks.BackgroundAll(std::move(levels));
  for (int i = 0; i < LevelCount; ++i) {
    for (int c = 0; c < LevelCount; ++c) buffers[c + 4 * i] = std::move(variants[i][c]);
  }
  statusStep.Cancel();
  phase = Phase::Ready;
  view.ShowDone();
  OnSliderValueChanged(sizeLevel, colorLevel);
  platform.Analytics.LogEvent("import", "import_done", 1);
}

void ImportController::OnSliderValueChanged(int s, int c) {
  sizeLevel = std::clamp(s, 0, LevelCount - 1);
  colorLevel = std::clamp(c, 0, LevelCount - 1);
  if (phase != Phase::Ready) return;
  view.ShowPicture(Variant(sizeLevel, colorLevel));
  opener.ReleaseUnusedAssets();
}

void ImportController::OnBack() {
  flow.Cancel();
  statusStep.Cancel();
  opener.ReleaseUnusedAssets();
  opener.LoadScene(screens::ScreenNames::LobbyScene);
}

void ImportController::OnDone() {
  if (phase != Phase::Ready) return;
  phase = Phase::Saving;
  flow = platform::StartFlow(DoneAsync());
}

platform::Task<Result<std::string>> ImportController::NextName() {
  // The counter only grows; a name that the record or the folder holds all the same (a
  // copied data folder, a record restored from a backup) is skipped, never written over.
  for (int tries = 0; tries < MaxNameTries; ++tries) {
    std::string name =
        content::Constants::ImportPrefix + std::to_string(services.Player.ImportLastId());
    if (!services.Game.Import.Pictures.Contains(name) &&
        !co_await platform.Files.Exists(RecordPath(name))) {
      co_return name;
    }
    platform::LogWarning("import: ", name, " is taken; trying the next number");
  }
  co_return Fail("no free name for the imported picture");
}

std::string ImportController::RecordPath(const std::string& name) {
  return std::string(ImportFolder) + "/" + name + ".bytes";
}

platform::Task<void> ImportController::DoneAsync() {
  auto name = co_await NextName();
  if (!name) {
    platform::LogWarning("import: ", name.error().Message);
    phase = Phase::Ready;
    co_return;
  }
  auto saved = co_await SavePicture(*name, Variant(sizeLevel, colorLevel));
  if (!saved) {
    // The screen stays; the player can go back.
    platform::LogWarning("import: ", *name, " was not saved: ", saved.error().Message);
    phase = Phase::Ready;
    co_return;
  }
  // The lobby opens on the import page, where the new picture is.
  services.Player.LobbyStartingScreen = lobby::ImportPage;
  OnBack();
}

platform::Task<Result<void>> ImportController::SavePicture(std::string name, RgbImage variant) {
  auto make = [v = std::move(variant)] { return MakeImportedPicture(v); };
  auto picture = co_await platform.Tasks.Background(std::move(make));
  if (!picture) co_return std::unexpected(picture.error());
  const std::string recordPath = RecordPath(name);

  content::Picture entry;
  entry.Width = picture->Width;
  entry.Height = picture->Height;
  entry.Color = picture->Colors;
  entry.Level = -1;
  entry.IsBig = false;
  entry.PivotX = picture->Width / 2;
  entry.PivotY = picture->Height / 2;
  auto record = std::make_shared<const platform::Bytes>(std::move(picture->Record));
  auto draw = [record, entry, widescreen = services.Display.Widescreen] {
    return content::ThumbnailPng(*record, {}, content::ThumbnailLook::Grey, entry, widescreen);
  };
  auto thumbnail = co_await platform.Tasks.Background(std::move(draw));
  if (!thumbnail) co_return std::unexpected(thumbnail.error());

  // The record and its thumbnail first: an entry never names a file that is not there.
  if (auto made = co_await platform.Files.CreateFolder(ImportFolder); !made) co_return made;
  if (auto written = co_await platform.Files.WriteAll(recordPath, *record); !written) {
    co_return written;
  }
  if (auto made = co_await platform.Files.CreateFolder("thumbnails"); !made) co_return made;
  if (auto written = co_await platform.Files.WriteAll(content::ThumbnailPath(name), *thumbnail);
      !written) {
    co_await platform.Files.Delete(recordPath);
    co_return written;
  }
  services.Game.Import.Pictures.Set(name, entry);
  co_await services.Game.StoreImport();
  co_return Result<void>{};
}

void ImportController::Failed() {
  phase = Phase::Failed;
  statusStep.Cancel();
  if (opener.Pending()) return;
  opener.Open(screens::AlertParameters{
      FailedTitle, FailedText, [o = &opener] { o->LoadScene(screens::ScreenNames::LobbyScene); }});
}

}  // namespace tinfold::import
