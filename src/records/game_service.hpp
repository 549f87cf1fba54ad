#pragma once

#include <functional>
#include <string>

#include "platform/clock.hpp"
#include "platform/result.hpp"
#include "platform/settings.hpp"
#include "platform/task.hpp"
#include "records/file_helpers.hpp"
#include "records/game_records.hpp"
#include "records/record_file.hpp"

namespace tinfold::content {

// The catalogue and the player's save and import records, loaded once at start-up and
// shared by every scene. Only the main thread touches them.
class GameService {
 public:
  static constexpr const char* CatalogueFile = "gamedata.json";
  static constexpr const char* ContainerFile = "gamedata.bytes";
  static constexpr const char* SaveFile = "gamesave.json";
  static constexpr const char* ImportFile = "importsave.json";
  // Where a record file that cannot be used is kept, out of the way of the next save.
  static std::string BrokenCopyPath(const std::string& file) { return platform::BrokenPath(file); }

  // `done` (optional) gets the verdict: an error when no program opened the address.
  using LinkDone = std::function<void(Result<void>)>;
  using OpenLink = std::function<void(const std::string& url, LinkDone done)>;
  // The terms as shipped, shown in the game when no browser opens the terms page.
  static constexpr const char* TermsFile = "terms.html";

  explicit GameService(FileHelpers& files, platform::Settings settings = {}, OpenLink openLink = {})
      : files(files),
        settings(std::move(settings)),
        openLink(std::move(openLink)),
        saveFile(files.Files(), SaveFile),
        importFile(files.Files(), ImportFile) {}

  // The clock that dates save records rebuilt from the data folder; without one they are
  // dated at the start of the Unix era.
  void SetClock(const platform::Clock* dating) { clock = dating; }

  GameData Data;
  GameImport Import;
  GameSave Save;

  // Reads the catalogue, then "importsave.json", then "gamesave.json", one after the
  // other. Missing save files leave empty records. A save file that is too large or does
  // not parse is kept as BrokenCopyPath(file) and its backup (".bak", the version before
  // the last save) is read instead; when that is lost too, the record is rebuilt from the
  // data folder (the imports from their files; the save records from the progress files
  // and finished thumbnails) and written. One line says what was recovered and from
  // where. A catalogue that does not parse is the error it ends with, after the two save
  // records have been read all the same.
  platform::Task<Result<void>> LoadAsync();

  // Write the whole record, when it changed since it was last read or written; a failed
  // write is logged, and the next save writes it again. The write goes on when the caller
  // is gone; `done` (may be empty) runs when it is over.
  void GameSaveAsync(std::function<void()> done = {});
  void ImportSaveAsync(std::function<void()> done = {});
  // The same, awaited, with the outcome (for the saves the player is told about).
  platform::Task<Result<void>> StoreSave();
  platform::Task<Result<void>> StoreImport();

  // True when the file was there but could not be used in the last LoadAsync.
  bool ImportWasBroken() const { return importBroken; }
  bool SaveWasBroken() const { return saveBroken; }

  void Rate(LinkDone done = {});
  void TOS(LinkDone done = {});
  const platform::Settings& LinkSettings() const { return settings; }

 private:
  platform::Task<void> LoadImport();
  platform::Task<void> LoadSave();
  DateTime Now() const;

  FileHelpers& files;
  platform::Settings settings;
  OpenLink openLink;
  RecordFile saveFile;
  RecordFile importFile;
  const platform::Clock* clock = nullptr;
  bool importBroken = false;
  bool saveBroken = false;
};

}  // namespace tinfold::content
