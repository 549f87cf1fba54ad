#include "game/popups/picture_reset.hpp"

#include <memory>
#include <utility>

#include "game/popups/sheet_printer.hpp"
#include "picture/progress_file.hpp"
#include "platform/log.hpp"
#include "records/constants.hpp"
#include "records/thumbnail_maker.hpp"

namespace tinfold::popups {

namespace {

struct Reset {
  platform::FileSystem& Files;
  platform::TaskRunner& Tasks;
  std::string Name;
  content::Picture Entry;
  bool Wide = false;
  std::function<void(Result<void>)> Done;
  Result<void> Outcome;

  void Keep(Result<void> step) {
    if (step || !Outcome) return;
    platform::LogWarning("reset of ", Name, ": ", step.error().Message);
    Outcome = std::move(step);
  }
};

void DrawGrey(std::shared_ptr<Reset> reset, Result<platform::Bytes> record) {
  if (!record) {
    reset->Keep(std::unexpected(record.error()));
    return reset->Done(reset->Outcome);
  }
  auto draw = [record = std::move(*record), entry = reset->Entry, wide = reset->Wide] {
    return content::ThumbnailPng(record, {}, content::ThumbnailLook::Grey, entry, wide);
  };
  platform::RunAsync(reset->Tasks, std::move(draw), [reset](Result<platform::Bytes> png) {
    if (!png) {
      reset->Keep(std::unexpected(png.error()));
      return reset->Done(reset->Outcome);
    }
    reset->Files.WriteCache(content::ThumbnailPath(reset->Name), std::move(*png),
                            [reset](Result<void> written) {
                              reset->Keep(std::move(written));
                              reset->Done(reset->Outcome);
                            });
  });
}

}  // namespace

void ResetPicture(platform::FileSystem& files, platform::TaskRunner& tasks,
                  content::GameService& game, const std::string& name, bool widescreen,
                  std::function<void(Result<void>)> done) {
  auto progress = picture::ProgressFile::PathFor(name);
  const bool imported = content::Constants::IsImportName(name);
  const content::Picture* entry =
      imported ? game.Import.Pictures.Find(name) : game.Data.Pictures.Find(name);
  if (!progress || !entry) return done(Fail("no picture named '" + name + "'"));
  auto reset = std::make_shared<Reset>(
      Reset{files, tasks, name, *entry, widescreen, std::move(done), Result<void>{}});
  // Marked before the record goes: the next record made for it counts no second start.
  game.Save.CountStart(name);
  game.Save.Pictures.Erase(name);
  game.StoreSave([reset, &files, &game, progress = *progress](Result<void> stored) {
    reset->Keep(std::move(stored));
    files.Delete(progress, [reset, &files, &game](Result<void> deleted) {
      reset->Keep(std::move(deleted));
      files.Delete("history/" + reset->Name + ".bytes", [reset, &files, &game](Result<void> gone) {
        reset->Keep(std::move(gone));
        ReadPictureRecord(files, reset->Name, game, [reset](Result<platform::Bytes> record) {
          DrawGrey(reset, std::move(record));
        });
      });
    });
  });
}

}  // namespace tinfold::popups
