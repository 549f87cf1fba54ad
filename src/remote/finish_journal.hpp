#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.hpp"
#include "platform/result.hpp"
#include "platform/task.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "remote/remote_data_service.hpp"
#include "util/date_time.hpp"

namespace tinfold::content {

// One finish of a picture: what its save record and the pending social changes become.
struct PictureFinish {
  std::string Picture;
  std::int32_t Size = 0;  // cells, for a save record the finish creates
  std::int32_t Time = 0;  // seconds of play
  DateTime End;
  // Counted in the shared counters (a catalogue picture, not an imported one).
  bool Shared = false;
  // How often the picture stood in the pending `painteds` before this finish: the
  // finish has landed there once it stands there more often.
  std::int32_t PaintedsBefore = 0;

  static Result<PictureFinish> Parse(std::string_view json);
  std::string ToJson() const;
  bool operator==(const PictureFinish&) const = default;
};

// What a finish writes to.
struct FinishServices {
  platform::FileSystem& Files;
  GameService& Game;
  PlayerService& Player;
  RemoteDataService& Remote;
};

// A finish changes several files: the save record ("gamesave.json"), the pending
// social changes ("db_tmp.json") and the progress file, which it deletes. No file
// system replaces several files at once, so the finish is written to the journal
// "finishing.json" first and the journal is deleted last; a start that finds it
// completes the finish. Completing twice changes nothing the second time: the record
// takes the same values, and the pending finish is added only while it is not there.
class FinishJournal {
 public:
  static constexpr const char* FileName = "finishing.json";

  // The finish of `picture` as the records stand now.
  static PictureFinish Prepare(const FinishServices& services, std::string picture,
                               std::int32_t size, std::int32_t time, DateTime end);

  // Journal, player state, save records, pending social changes, the progress file
  // deleted, the journal deleted.
  static platform::Task<void> Commit(FinishServices services, PictureFinish finish);

  // At start-up, once the records are loaded: completes the finish a kill broke off.
  // True when there was one. A journal that does not parse or fails Check is kept as
  // "finishing.json.broken" and changes nothing.
  static platform::Task<bool> Resume(FinishServices services);

  // Whether a journal read back describes a finish this game could have written: a
  // picture of the catalogue or the imports, its cell count, a play time that is not
  // negative, counted in the shared counters exactly when it is a catalogue picture.
  // The name becomes file paths, so nothing else may pass.
  static Result<void> Check(const PictureFinish& finish, const GameService& game);

  // The finish applied to the records in memory; safe to repeat.
  static void Apply(const PictureFinish& finish, GameService& game, RemoteDataService& remote);
};

}  // namespace tinfold::content
