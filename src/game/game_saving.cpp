// Saving, leaving and finishing of the game scene.
#include <memory>

#include "codec/png_encoder.hpp"
#include "game/game_controller.hpp"
#include "game/hud_format.hpp"
#include "picture/progress_image.hpp"
#include "platform/log.hpp"
#include "records/thumbnail_maker.hpp"
#include "remote/finish_journal.hpp"
#include "screens/screen_names.hpp"

namespace tinfold::game {

content::Picture GameController::CatalogueEntry() const {
  content::Picture entry;
  bool found = false;
  if (const auto* listed = GameService->Data.Pictures.Find(PictureName)) {
    entry = *listed;
    found = true;
  }
  // An imported picture's entry replaces a catalogue entry of the same name.
  if (const auto* imported = GameService->Import.Pictures.Find(PictureName)) {
    entry = *imported;
    found = true;
  }
  if (!found && PaintData) {
    // No entry at all: the record's own size, cut from the corner.
    entry.Width = PaintData->Width;
    entry.Height = PaintData->Height;
  }
  return entry;
}

void GameController::SaveAsync() {
  RequestSave();
}

void GameController::RequestSave() {
  // Leaving and finishing write everything themselves; after a finish a save would
  // write the deleted progress file again.
  if (winning || state == State::Left) return;
  if (saveRunning) {
    saveAgain = true;
    return;
  }
  saving = platform::StartFlow(Saving());
}

void GameController::BackAsync() {
  // Leaving while the finish saves would do the same; the finish opens "Win".
  if (state == State::Left || winning) return;
  state = State::Left;
  leaving = platform::StartFlow(Leave());
}

void GameController::WinGame() {
  if (opener.Pending() || winning || !PaintData) return;
  // One finish at a time: a recount or the win button while the saves run would
  // write everything twice and open "Win" twice.
  winning = true;
  state = State::Finished;
  // The finish deletes the progress file: nothing may write it again.
  WithdrawRescue();
  finishing = platform::StartFlow(Finish());
}

void GameController::OnApplicationQuit() {
  // Leaving and finishing are under way already; a picture still loading has nothing.
  if (state != State::Playing) return;
  idleSaveTimer.Cancel();
  RequestSave();
}

platform::Task<void> GameController::Saving() {
  saveRunning = true;
  co_await SaveProgress();
  while (saveAgain) {
    saveAgain = false;
    co_await SaveProgress();
  }
  saveRunning = false;
  saveEnded.Raise();
}

platform::Task<void> GameController::Leave() {
  co_await SaveFinished();
  co_await SaveProgress();
  WithdrawRescue();
  opener.LoadScene(screens::ScreenNames::LobbyScene);
}

platform::Task<void> GameController::Finish() {
  co_await SaveFinished();
  // Every mark goes to the progress file first: a kill before the journal is written
  // leaves a picture that finishes again as soon as it opens.
  if (picture::ProgressStore::ShouldSave(&*PaintData, GameViewModel)) {
    auto written = co_await progressStore.Save(PictureName, &*PaintData, GameViewModel);
    if (!written) {
      platform::LogWarning("game: progress of ", PictureName,
                           " not written: ", written.error().Message);
    }
  }
  co_await WriteThumbnail(picture::FullColorImage(*PaintData));
  const content::FinishServices services{platform.Files, *GameService, *PlayerService,
                                         *RemoteDataService};
  auto finish = content::FinishJournal::Prepare(
      services, PictureName, static_cast<std::int32_t>(CatalogueEntry().CellCount()),
      GameViewModel.Time, content::DateTime::FromLocalTime(platform.Clock.Now()));
  co_await content::FinishJournal::Commit(services, std::move(finish));
  platform::LogInfo("game: finished ", PictureName);
  opener.Open(screens::WinParameters{PictureName});
}

platform::Task<void> GameController::SaveFinished() {
  if (!saveRunning) co_return;
  co_await saveEnded.Next();
}

platform::Task<void> GameController::SaveProgress() {
  const picture::PaintData* data = PaintData ? &*PaintData : nullptr;
  const bool unpainted = saveUnpainted && data && data->Process;
  if (!picture::ProgressStore::ShouldSave(data, GameViewModel) && !unpainted) co_return;
  saveUnpainted = false;
  // The thumbnail is drawn from the marks as they are now, like the file.
  auto image = picture::ProgressImage(*data);
  const std::int32_t painted = GameViewModel.PaintedCount;
  // Set before the write: an undo while it runs must know the file may hold cells.
  marksSaved = painted > 0;
  Result<void> written;
  if (unpainted) {
    written = co_await progressStore.SaveEvenUnpainted(PictureName, data, GameViewModel);
  } else {
    written = co_await progressStore.Save(PictureName, data, GameViewModel);
  }
  if (!written) {
    platform::LogWarning("game: progress of ", PictureName,
                         " not written: ", written.error().Message);
  }
  auto thumbnail = co_await WriteThumbnail(std::move(image));
  UpdateSaveRecord();
  auto records = co_await StoreRecords();
  // "saved" only when everything is on disk: the crash test trusts this line. Whatever
  // failed is written again by the next save.
  for (const Result<void>* step : {&written, &thumbnail, &records}) {
    if (*step) continue;
    platform::LogWarning("game: ", PictureName, " not saved: ", step->error().Message);
    SaveFailed(step->error());
    co_return;
  }
  saveFailing = false;
  platform::LogInfo("game: saved ", PictureName, " with ", painted, " cells painted");
}

void GameController::SaveFailed(const Error& error) {
  if (!platform::IsDiskFailure(error) || saveFailing) return;
  saveFailing = true;
  views.Hud.ShowSaveNotice(HudFormat::SaveFailureNotice(error.Kind));
}

void GameController::UpdateSaveRecord() {
  const auto now = content::DateTime::FromLocalTime(platform.Clock.Now());
  if (auto* save = GameService->Save.Pictures.Find(PictureName)) {
    save->Time = GameViewModel.Time;
    if (!save->Start.IsSet()) save->Start = now;
    return;
  }
  const auto entry = CatalogueEntry();
  GameService->Save.Pictures.Set(
      PictureName, content::PictureSave{static_cast<std::int32_t>(entry.CellCount()),
                                        GameViewModel.Time, now, content::DateTime::Unset()});
  // Whichever save makes the record counts the start, once per picture on this device.
  if (GameService->Save.CountStart(PictureName)) {
    RemoteDataService->DatabaseTmp.AddPaint(PictureName);
  }
}

platform::Task<Result<void>> GameController::WriteThumbnail(imageutil::RgbImage image) {
  const content::Picture entry = CatalogueEntry();
  const bool wide = DisplayService->Widescreen;
  const std::string path = content::ThumbnailPath(PictureName);
  // The cut and the PNG encoding need nothing of the game state: a worker does them.
  // (Named, not a temporary of the co_await: GCC 12 destroys those twice.)
  auto pixels = std::make_shared<imageutil::RgbImage>(std::move(image));
  auto encode = [pixels, entry, wide] {
    auto thumbnail =
        content::FitThumbnail(std::move(*pixels), content::ThumbnailSizeFor(entry, wide));
    return codec::EncodePng(thumbnail);
  };
  auto png = co_await platform.Tasks.Background(std::move(encode));
  if (!png) {
    platform::LogWarning("game: thumbnail of ", path, " not encoded: ", png.error().Message);
    co_return std::unexpected(png.error());
  }
  auto written = co_await platform.Files.WriteAll(path, std::move(*png));
  if (!written) {
    platform::LogWarning("game: ", path, " not written: ", written.error().Message);
  }
  co_return written;
}

platform::Task<Result<void>> GameController::StoreRecords() {
  PlayerService->Save();
  auto save = co_await GameService->StoreSave();
  auto pending = co_await RemoteDataService->StorePending();
  co_return save ? pending : save;
}

}  // namespace tinfold::game
