#include "game/popups/picture_reset.hpp"

#include <utility>

#include "game/popups/sheet_printer.hpp"
#include "picture/progress_file.hpp"
#include "platform/log.hpp"
#include "platform/task.hpp"
#include "records/constants.hpp"
#include "records/thumbnail_maker.hpp"

namespace tinfold::popups {

namespace {

// Notes a failed step (the first one is the outcome) and lets the others run.
void Keep(Result<void>& outcome, const std::string& name, Result<void> step) {
  if (step || !outcome) return;
  platform::LogWarning("reset of ", name, ": ", step.error().Message);
  outcome = std::move(step);
}

// The steps of a reset in order; the frame holds copies of what it uses, and the
// platform objects and the game service live as long as the process.
platform::Task<void> Resetting(platform::FileSystem& files, platform::TaskRunner& tasks,
                               content::GameService& game, std::string name, content::Picture entry,
                               std::string progress, bool wide,
                               std::function<void(Result<void>)> done) {
  Result<void> outcome;
  Keep(outcome, name, co_await game.StoreSave());
  Keep(outcome, name, co_await files.Delete(progress));
  Keep(outcome, name, co_await files.Delete("history/" + name + ".bytes"));
  auto record = co_await ReadPictureRecord(files, name, game);
  if (!record) {
    Keep(outcome, name, std::unexpected(record.error()));
    done(std::move(outcome));
    co_return;
  }
  auto draw = [record = std::move(*record), entry = std::move(entry), wide] {
    return content::ThumbnailPng(record, {}, content::ThumbnailLook::Grey, entry, wide);
  };
  auto png = co_await tasks.Background(std::move(draw));
  if (png) {
    Keep(outcome, name, co_await files.WriteCache(content::ThumbnailPath(name), std::move(*png)));
  } else {
    Keep(outcome, name, std::unexpected(png.error()));
  }
  done(std::move(outcome));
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
  // Marked before the record goes: the next record made for it counts no second start.
  game.Save.CountStart(name);
  game.Save.Pictures.Erase(name);
  platform::StartDetached(
      Resetting(files, tasks, game, name, *entry, *progress, widescreen, std::move(done)));
}

}  // namespace tinfold::popups
