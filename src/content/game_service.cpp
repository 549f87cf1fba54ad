/*
 * Loads the catalogue and the player's two records as a chain, writes the records back whole and
 * opens the store and terms pages. Each load continues from the completion step of the one before,
 * which also runs when a file is missing or broken, so the callback still gets its result. The
 * callbacks hold this and references to members, so the service must outlive the operations it
 * starts.
 */
#include "content/game_service.hpp"

#include <memory>
#include <utility>

#include "content/ascii.hpp"
#include "content/import_entry.hpp"
#include "platform/log.hpp"

namespace tinfold::content {

template <class Record>
void GameService::LoadRecord(const char* file, Record& record, bool& broken,
                             std::function<void()> next) {
  // Reset before reading: a missing file never reaches the lambda below and would otherwise keep
  // the flag of an earlier load.
  broken = false;
  files.PersistentReadAsync(
      file,
      [this, file, &record, &broken](platform::Bytes bytes) {
        auto parsed = Record::Parse(FromAsciiBytes(bytes));
        if (parsed) {
          record = std::move(*parsed);
          return;
        }
        broken = true;
        platform::LogError(file, " is broken (", parsed.error().Message,
                           "); starting from an empty record, the file is kept as ",
                           BrokenCopyPath(file));
        files.PersistentWriteAsync(BrokenCopyPath(file), std::move(bytes));
      },
      {}, std::move(next));
}

void GameService::LoadAsync(std::function<void(Result<void>)> done) {
  // Starts as an error because an unreadable file calls no success step. A broken catalogue
  // replaces the message, and a good one clears it.
  auto catalogueError =
      std::make_shared<Result<void>>(Fail(std::string(CatalogueFile) + " cannot be read"));
  // The nested lambdas are mutable so that done can be moved inwards from one to the next; a const
  // capture would be copied instead.
  auto readSaves = [this, catalogueError, done = std::move(done)]() mutable {
    LoadRecord(
        ImportFile, Import, importBroken, [this, catalogueError, done = std::move(done)]() mutable {
          auto readSave = [this, catalogueError, done = std::move(done)]() mutable {
            LoadRecord(SaveFile, Save, saveBroken,
                       [catalogueError, done = std::move(done)]() { done(*catalogueError); });
          };
          if (!importBroken) return readSave();
          // Without the record the imported pictures would be hidden, and the next
          // cleanup would take their files for strays: rebuilt from the files now.
          RecoverImportEntries(files.Files(), [this, readSave = std::move(readSave)](
                                                  OrderedMap<Picture> entries) mutable {
            Import.Pictures = std::move(entries);
            platform::LogWarning(ImportFile, ": ", Import.Pictures.Size(),
                                 " imported picture(s) recovered from their files");
            // Reading the save record is the completion step of this write, so loading goes on
            // even when the write fails.
            ImportSaveAsync(std::move(readSave));
          });
        });
  };
  files.StreamingAssetsAsync(
      CatalogueFile,
      [this, catalogueError](platform::Bytes bytes) {
        auto parsed = GameData::Parse(FromAsciiBytes(bytes));
        if (!parsed) {
          *catalogueError =
              Fail(std::string(CatalogueFile) + " is broken: " + parsed.error().Message);
          return;
        }
        // Reached only after a successful parse, so a broken catalogue leaves Data untouched.
        Data = std::move(*parsed);
        *catalogueError = {};
      },
      {}, std::move(readSaves));
}

void GameService::GameSaveAsync(std::function<void()> done) {
  // The text is made now, so changes to Save after this call are not part of this write.
  files.PersistentWriteAsync(SaveFile, ToAsciiBytes(Save.ToJson()), {}, std::move(done));
}

void GameService::ImportSaveAsync(std::function<void()> done) {
  files.PersistentWriteAsync(ImportFile, ToAsciiBytes(Import.ToJson()), {}, std::move(done));
}

void GameService::Rate() {
  // Both the opener and the address are optional; without either one the call does nothing.
  if (openLink && !settings.StoreUrl.empty()) openLink(settings.StoreUrl);
}

void GameService::TOS() {
  if (openLink && !settings.TermsUrl.empty()) openLink(settings.TermsUrl);
}

}  // namespace tinfold::content
