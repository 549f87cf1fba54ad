/*
 * Carries one finished picture into the records so that a run broken off halfway can be completed
 * at the next start. Prepare captures the finish, Commit writes it to the journal, changes the
 * records in memory through Apply and then stores them one after another. Resume reads the journal
 * back through Parse and Check and hands it to the same Commit. Prepare has to run before Apply,
 * because the count it takes is what lets a repeat recognise its own work.
 */
#include "remote/finish_journal.hpp"

#include <algorithm>
#include <utility>

#include "picture/progress_store.hpp"
#include "platform/log.hpp"
#include "records/constants.hpp"
#include "records/record_file.hpp"
#include "util/ascii.hpp"
#include "util/json_fields.hpp"

namespace tinfold::content {

namespace {

// The list may hold a picture more than once: in "cat", "dog", "cat" the count for "cat" is 2.
std::int32_t PaintedCount(const DatabaseTmp& pending, const std::string& picture) {
  return static_cast<std::int32_t>(std::ranges::count(pending.painteds, picture));
}

// Waits until "db_tmp.json" has been read, so the finish is added to what it holds.
platform::Task<void> PendingLoaded(RemoteDataService& remote) {
  while (!remote.DatabaseTmpLoaded()) co_await remote.OnSocialLoaded.Next();
}

}  // namespace

// Looks at the form only; whether the values fit the game's records is left to Check.
Result<PictureFinish> PictureFinish::Parse(std::string_view text) {
  auto object = json::ParseObject(text);
  if (!object) return std::unexpected(object.error());
  PictureFinish finish;
  TINFOLD_READ(json::Read(*object, "Picture", finish.Picture));
  TINFOLD_READ(json::Read(*object, "Size", finish.Size));
  TINFOLD_READ(json::Read(*object, "Time", finish.Time));
  TINFOLD_READ(json::Read(*object, "End", finish.End));
  TINFOLD_READ(json::Read(*object, "Shared", finish.Shared));
  TINFOLD_READ(json::Read(*object, "PaintedsBefore", finish.PaintedsBefore));
  // Apply needs both: the name finds the record, and the end also serves as the start where none
  // is set.
  if (finish.Picture.empty() || !finish.End.IsSet()) return Fail("no picture or no end");
  return finish;
}

// The keys must stay the same as those Parse reads, or a journal could not be resumed.
std::string PictureFinish::ToJson() const {
  json::Json object = json::Json::object();
  object["Picture"] = Picture;
  object["Size"] = Size;
  object["Time"] = Time;
  object["End"] = json::DateValue(End);
  object["Shared"] = Shared;
  object["PaintedsBefore"] = PaintedsBefore;
  return json::Dump(object);
}

PictureFinish FinishJournal::Prepare(const FinishServices& services, std::string picture,
                                     std::int32_t size, std::int32_t time, DateTime end) {
  PictureFinish finish;
  finish.Shared = !Constants::IsImportName(picture);
  finish.PaintedsBefore = PaintedCount(services.Remote.DatabaseTmp, picture);
  // Moved only after the two steps above have read the name.
  finish.Picture = std::move(picture);
  finish.Size = size;
  finish.Time = time;
  finish.End = end;
  return finish;
}

// An existing record keeps its size and any start it has; only the time and the end are replaced.
void FinishJournal::Apply(const PictureFinish& finish, GameService& game,
                          RemoteDataService& remote) {
  if (auto* save = game.Save.Pictures.Find(finish.Picture)) {
    save->Time = finish.Time;
    if (!save->Start.IsSet()) save->Start = finish.End;
    save->End = finish.End;
  } else {
    // Finished before any save made the record: the finish counts the start.
    game.Save.Pictures.Set(finish.Picture,
                           PictureSave{finish.Size, finish.Time, finish.End, finish.End});
    // An import never reaches CountStart, as the test of Shared stops first. A repeat finds the
    // record already made and does not come here.
    if (finish.Shared && game.Save.CountStart(finish.Picture)) {
      remote.DatabaseTmp.AddPaint(finish.Picture);
    }
  }
  // The shared counters learn of the finish (and its play time) once.
  if (finish.Shared && PaintedCount(remote.DatabaseTmp, finish.Picture) <= finish.PaintedsBefore) {
    // With PaintedsBefore at 1, the first pass counts 1 and adds the finish; a repeat counts 2 and
    // skips it.
    remote.DatabaseTmp.AddPainted(finish.Picture, finish.Time);
  }
}

// Both arguments are taken by value, as the caller's may be gone once the coroutine suspends. The
// services are still references and must outlive the task.
platform::Task<void> FinishJournal::Commit(FinishServices services, PictureFinish finish) {
  auto journal = co_await services.Files.WriteAll(FileName, ToAsciiBytes(finish.ToJson()));
  if (!journal) {
    // Finished all the same; only a kill in the next moments could lose it now.
    platform::LogWarning("finish of ", finish.Picture, ": ", FileName,
                         " not written: ", journal.error().Message);
  }
  // Before the stores below, so that they write the changed records.
  Apply(finish, services.Game, services.Remote);
  services.Player.Save();
  co_await services.Game.StoreSave();
  co_await services.Remote.StorePending();
  // Finished pictures keep no progress file.
  picture::ProgressStore progress(services.Files);
  // A failure here is only logged and does not hold back the deletion of the journal.
  auto deleted = co_await progress.Delete(finish.Picture);
  if (!deleted) {
    platform::LogWarning("game: progress of ", finish.Picture,
                         " not deleted: ", deleted.error().Message);
  }
  if (journal) co_await services.Files.Delete(FileName);
}

Result<void> FinishJournal::Check(const PictureFinish& finish, const GameService& game) {
  const bool imported = Constants::IsImportName(finish.Picture);
  // The form of the name decides which list is searched, so a name is never looked up in both.
  const Picture* entry = imported ? game.Import.Pictures.Find(finish.Picture)
                                  : game.Data.Pictures.Find(finish.Picture);
  if (!entry) return Fail("no picture named '" + finish.Picture + "'");
  if (finish.Size != entry->CellCount()) return Fail("the size is not the picture's");
  if (finish.Time < 0) return Fail("the play time is negative");
  if (finish.PaintedsBefore < 0) return Fail("the count of earlier finishes is negative");
  // Exactly one of the two must be true: a shared import fails, and so does a catalogue picture
  // that is not shared.
  if (finish.Shared == imported) return Fail("counted as the wrong kind of picture");
  return {};
}

platform::Task<bool> FinishJournal::Resume(FinishServices services) {
  auto bytes = co_await services.Files.ReadAll(FileName, RecordFile::MaxBytes);
  if (!bytes && bytes.error().Kind == ErrorKind::TooLarge) {
    platform::LogError(bytes.error().Message, "; kept as ", GameService::BrokenCopyPath(FileName));
    co_await services.Files.KeepAsBroken(FileName);
  }
  if (!bytes) co_return false;  // the usual case: no finish was broken off
  auto finish = PictureFinish::Parse(FromAsciiBytes(*bytes));
  // A parse error takes the place of Check's answer, so the finish is dereferenced only when there
  // is one.
  Result<void> usable =
      finish ? Check(*finish, services.Game) : Result<void>(std::unexpected(finish.error()));
  if (!usable) {
    std::string copy = GameService::BrokenCopyPath(FileName);
    platform::LogError(FileName, " is broken (", usable.error().Message, "); kept as ", copy);
    co_await services.Files.KeepAsBroken(FileName);
    co_return false;
  }
  // Apply compares the pending count with PaintedsBefore; before the load, a finish already in the
  // file would be missed.
  co_await PendingLoaded(services.Remote);
  platform::LogInfo("start-up: completing the finish of ", finish->Picture,
                    " that the last run broke off");
  // Commit writes the journal anew first, so a resume that is itself broken off can be resumed
  // again.
  co_await Commit(services, std::move(*finish));
  co_return true;
}

}  // namespace tinfold::content
