/*
 * Fills the catalogue, import and save records at start-up, repairs the two player records when
 * their file is missing or unusable, and turns them into JSON for writing. Order matters in
 * LoadAsync: the rebuild of save records is handed both Data and Import, so those two are read
 * first. The two loaders share one path: a RecordFile parses into the member, an origin other than
 * File starts the recovery, and what was found is logged and stored.
 */
#include "records/game_service.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "platform/log.hpp"
#include "records/import_entry.hpp"
#include "records/save_rebuild.hpp"
#include "util/ascii.hpp"

namespace tinfold::content {

namespace {

// "gamesave.json is broken (why); ": the start of a recovery line.
std::string Opening(const char* file, const RecordLoad& load) {
  if (load.Broken()) return std::string(file) + " is broken (" + load.Problem + "); ";
  return std::string(file) + " is missing; ";
}

std::string KeptNote(const char* file, const RecordLoad& load) {
  return load.Broken() ? "; the broken file is kept as " + GameService::BrokenCopyPath(file) : "";
}

}  // namespace

platform::Task<Result<void>> GameService::LoadAsync() {
  // Holds the verdict for an unreadable file until a parse succeeds and clears it, or fails and
  // puts the parser's message in its place.
  Result<void> catalogue = Fail(std::string(CatalogueFile) + " cannot be read");
  if (auto bytes = co_await files.StreamingAssetsAsync(CatalogueFile)) {
    auto parsed = GameData::Parse(FromAsciiBytes(*bytes));
    if (parsed) {
      // Data changes only after a complete parse, so a broken catalogue leaves it as it was.
      Data = std::move(*parsed);
      catalogue = {};
    } else {
      catalogue = Fail(std::string(CatalogueFile) + " is broken: " + parsed.error().Message);
    }
  }
  co_await LoadImport();
  co_await LoadSave();
  co_return catalogue;
}

platform::Task<void> GameService::LoadImport() {
  auto load = co_await importFile.Load(RecordFile::Into(Import));
  // Set ahead of the early returns, so a later load that finds a good file clears the flag.
  importBroken = load.Broken();
  if (load.Origin == RecordOrigin::File) co_return;
  // Without the record the imported pictures would be hidden, and the next cleanup
  // would take their files for strays: what the backup lacks comes from the files.
  auto recovered = co_await RecoverImportEntries(files.Files());
  std::size_t fromFiles = 0;
  for (const auto& [name, entry] : recovered) {
    // A name already in the record keeps its entry and is not counted, so fromFiles holds
    // additions only.
    if (Import.Pictures.Contains(name)) continue;
    Import.Pictures.Set(name, entry);
    ++fromFiles;
  }
  // No file, no backup and no pictures is a first start: nothing is logged or written. A broken
  // file goes on even with nothing recovered, so that the loss is logged.
  if (load.Origin == RecordOrigin::None && fromFiles == 0 && !load.Broken()) co_return;
  std::string line = Opening(ImportFile, load);
  if (load.Origin == RecordOrigin::Backup) {
    // With 5 entries from the backup and 2 added from files, Size() is 7 and fromFiles 2, so the
    // line reports 7 - 2 = 5 and then 2.
    line += std::to_string(Import.Pictures.Size() - fromFiles) +
            " imported picture(s) recovered from " + platform::BackupPath(ImportFile) + " and " +
            std::to_string(fromFiles);
  } else {
    line += std::to_string(fromFiles) + " imported picture(s) recovered";
  }
  line += " from their files in import" + KeptNote(ImportFile, load);
  platform::LogWarning(line);
  co_await StoreImport();
}

platform::Task<void> GameService::LoadSave() {
  auto load = co_await saveFile.Load(RecordFile::Into(Save));
  saveBroken = load.Broken();
  if (load.Origin == RecordOrigin::File) co_return;
  // The backup is one save behind at most: pictures started since have a progress file.
  // With nothing left, finished pictures are found by their thumbnails too.
  const bool lost = load.Origin == RecordOrigin::None;
  // Counted before the rebuild, which is handed Save itself, so that rebuilt records are not
  // reported as the backup's.
  const std::size_t fromBackup = Save.Pictures.Size();
  auto rebuilt = co_await RebuildSaveRecords(files.Files(), Data, Import, Now(), lost, Save);
  if (lost && rebuilt == 0 && !load.Broken()) co_return;  // a first start
  // With no file, no backup and 3 rebuilt records, the line becomes "gamesave.json is missing; 3
  // picture record(s) recovered from the progress files and finished thumbnails (times unknown)".
  std::string line = Opening(SaveFile, load);
  if (!lost) {
    line += std::to_string(fromBackup) + " picture record(s) recovered from " +
            platform::BackupPath(SaveFile) + " and " + std::to_string(rebuilt);
  } else {
    line += std::to_string(rebuilt) + " picture record(s) recovered";
  }
  line += std::string(lost ? " from the progress files and finished thumbnails"
                           : " from the progress files") +
          (rebuilt > 0 ? " (times unknown)" : "") + KeptNote(SaveFile, load);
  platform::LogWarning(line);
  co_await StoreSave();
}

DateTime GameService::Now() const {
  return DateTime::FromLocalTime(clock ? clock->Now() : platform::LocalTime{});
}

// Not a coroutine: the JSON is made during the call, so the task carries a snapshot, and changes
// made to Save afterwards need another store.
platform::Task<Result<void>> GameService::StoreSave() {
  return saveFile.SaveLogged(ToAsciiBytes(Save.ToJson()));
}

platform::Task<Result<void>> GameService::StoreImport() {
  return importFile.SaveLogged(ToAsciiBytes(Import.ToJson()));
}

// `done` also runs after a failed write and is not told of it.
void GameService::GameSaveAsync(std::function<void()> done) {
  SaveDetached(StoreSave(), std::move(done));
}

void GameService::ImportSaveAsync(std::function<void()> done) {
  SaveDetached(StoreImport(), std::move(done));
}

namespace {

void OpenSetting(const GameService::OpenLink& openLink, const std::string& url,
                 GameService::LinkDone done) {
  // `done` is moved into the opener, which then has to answer it; returning here keeps the
  // moved-from callback from being used below.
  if (openLink && !url.empty()) return openLink(url, std::move(done));
  if (done) done(Fail(url.empty() ? "no address is set" : "no program opens links here"));
}

}  // namespace

void GameService::Rate(LinkDone done) {
  OpenSetting(openLink, settings.StoreUrl, std::move(done));
}

void GameService::TOS(LinkDone done) {
  OpenSetting(openLink, settings.TermsUrl, std::move(done));
}

}  // namespace tinfold::content
