// Saving, leaving and finishing of the game scene.
#include <memory>

#include "codec/png_encoder.hpp"
#include "content/constants.hpp"
#include "content/thumbnail_maker.hpp"
#include "game/game_controller.hpp"
#include "import/imageutil/texture_ext.hpp"
#include "picture/progress_image.hpp"
#include "platform/log.hpp"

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

void GameController::WriteThumbnail(imageutil::RgbImage image, std::function<void()> done) {
  const content::Picture entry = CatalogueEntry();
  const bool wide = DisplayService->Widescreen;
  const std::string path = content::ThumbnailPath(PictureName);
  // The cut and the PNG encoding need nothing of the game state: a worker does them.
  platform::RunAsync(
      platform.Tasks,
      [image = std::move(image), entry, wide]() mutable {
        const auto size = content::ThumbnailSizeFor(entry, wide);
        auto thumbnail = imageutil::TextureExt::Thumbnail(std::move(image), size.Width, size.Height,
                                                          entry.PivotX, entry.PivotY);
        return codec::EncodePng(thumbnail);
      },
      [path, done = std::move(done), files = &platform.Files,
       weak = std::weak_ptr<bool>(alive)](Result<std::vector<std::uint8_t>> png) mutable {
        if (!png) {
          platform::LogWarning("game: thumbnail of ", path, " not encoded: ", png.error().Message);
          if (auto a = weak.lock(); a && *a) done();
          return;
        }
        files->WriteAll(
            path, std::move(*png), [path, weak, done = std::move(done)](Result<void> w) {
              if (!w) platform::LogWarning("game: ", path, " not written: ", w.error().Message);
              if (auto a = weak.lock(); a && *a) done();
            });
      });
}

void GameController::StoreRecords(std::function<void()> done) {
  PlayerService->Save();
  GameService->GameSaveAsync(Guard([this, done = std::move(done)]() mutable {
    RemoteDataService->DatabaseTmpSaveAsync(Guard([done = std::move(done)]() {
      if (done) done();
    }));
  }));
}

bool GameController::SaveProgress(bool addPaints, std::function<void()> done) {
  const picture::PaintData* data = PaintData ? &*PaintData : nullptr;
  if (!picture::ProgressStore::ShouldSave(data, GameViewModel)) return false;
  // The thumbnail is drawn from the marks as they are now, like the file.
  auto image = picture::ProgressImage(*data);
  const bool started = progressStore.Save(
      PictureName, data, GameViewModel,
      Guard([this, image = std::move(image), addPaints,
             done = std::move(done)](Result<void> written) mutable {
        if (!written) {
          platform::LogWarning("game: progress of ", PictureName,
                               " not written: ", written.error().Message);
        }
        WriteThumbnail(std::move(image), [this, addPaints, done = std::move(done)]() mutable {
          const auto now = content::DateTime::FromLocalTime(platform.Clock.Now());
          if (auto* save = GameService->Save.Pictures.Find(PictureName)) {
            save->Time = GameViewModel.Time;
            if (!save->Start.IsSet()) save->Start = now;
          } else {
            const auto entry = CatalogueEntry();
            GameService->Save.Pictures.Set(
                PictureName,
                content::PictureSave{static_cast<std::int32_t>(entry.CellCount()),
                                     GameViewModel.Time, now, content::DateTime::Unset()});
            if (addPaints) RemoteDataService->DatabaseTmp.AddPaint(PictureName);
          }
          StoreRecords(std::move(done));
        });
      }));
  return started;
}

void GameController::SaveAsync(std::function<void()> done) {
  // Once finishing has begun, a save could write the progress file again after
  // the finish deleted it.
  if ((winning || !SaveProgress(true, done)) && done) done();
}

void GameController::BackAsync() {
  // Leaving while the finish saves would do the same; the finish opens "Win".
  if (state == State::Left || winning) return;
  state = State::Left;
  auto leave = [this] { opener.LoadScene(content::Constants::LobbyScene); };
  if (!SaveProgress(false, leave)) leave();
}

void GameController::WinGame() {
  if (opener.Pending() || winning || !PaintData) return;
  // One finish at a time: a recount or the win button while the saves run would
  // write everything twice and open "Win" twice.
  winning = true;
  state = State::Finished;
  WriteThumbnail(picture::FullColorImage(*PaintData), [this] {
    const auto now = content::DateTime::FromLocalTime(platform.Clock.Now());
    if (auto* save = GameService->Save.Pictures.Find(PictureName)) {
      save->Time = GameViewModel.Time;
      if (!save->Start.IsSet()) save->Start = now;
      save->End = now;
    } else {
      const auto entry = CatalogueEntry();
      GameService->Save.Pictures.Set(
          PictureName, content::PictureSave{static_cast<std::int32_t>(entry.CellCount()),
                                            GameViewModel.Time, now, now});
    }
    StoreRecords([this] {
      progressStore.Finish(PictureName, Guard([this](Result<void> deleted) {
                             if (!deleted) {
                               platform::LogWarning("game: progress of ", PictureName,
                                                    " not deleted: ", deleted.error().Message);
                             }
                             opener.Open(screens::WinParameters{PictureName});
                           }));
    });
  });
}

}  // namespace tinfold::game
