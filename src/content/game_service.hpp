#pragma once

#include <functional>
#include <string>

#include "content/file_helpers.hpp"
#include "content/game_records.hpp"
#include "platform/result.hpp"
#include "platform/settings.hpp"

namespace tinfold::content {

// The catalogue and the player's save and import records, loaded once at start-up and
// shared by every scene. Only the main thread touches them.
class GameService {
 public:
  static constexpr const char* CatalogueFile = "gamedata.json";
  static constexpr const char* ContainerFile = "gamedata.bytes";
  static constexpr const char* SaveFile = "gamesave.json";
  static constexpr const char* ImportFile = "importsave.json";
  // Where a record file that does not parse is kept before the next save replaces it.
  static std::string BrokenCopyPath(const std::string& file) { return file + ".broken"; }

  using OpenLink = std::function<void(const std::string& url)>;

  explicit GameService(FileHelpers& files, platform::Settings settings = {}, OpenLink openLink = {})
      : files(files), settings(std::move(settings)), openLink(std::move(openLink)) {}

  GameData Data;
  GameImport Import;
  GameSave Save;

  // Reads the catalogue, then "importsave.json", then "gamesave.json", one after the
  // other. Missing save files leave empty records. A save file that does not parse also
  // leaves the empty record, and its bytes are kept as BrokenCopyPath(file) first, so the
  // next save cannot destroy what the player had; a broken "importsave.json" is then
  // rebuilt from the files in "import" and written. A catalogue that does not parse is
  // the error `done` gets, after the two save records have been read all the same.
  void LoadAsync(std::function<void(Result<void>)> done);

  // Write the whole record; a failed write is logged and the next save writes it again.
  void GameSaveAsync(std::function<void()> done = {});
  void ImportSaveAsync(std::function<void()> done = {});

  // True when the file was there but did not parse in the last LoadAsync.
  bool ImportWasBroken() const { return importBroken; }
  bool SaveWasBroken() const { return saveBroken; }

  void Rate();
  void TOS();

 private:
  template <class Record>
  void LoadRecord(const char* file, Record& record, bool& broken, std::function<void()> next);

  FileHelpers& files;
  platform::Settings settings;
  OpenLink openLink;
  bool importBroken = false;
  bool saveBroken = false;
};

}  // namespace tinfold::content
