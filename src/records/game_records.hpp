#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"
#include "util/date_time.hpp"
#include "util/ordered_map.hpp"

namespace tinfold::content {

// One picture entry, of the catalogue or of an imported picture.
struct Picture {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Color = 0;   // colours of the picture, as shown in its information
  std::int32_t Level = 0;   // 1 easy, 2 normal, 3 hard; imported pictures -1
  bool IsBig = false;       // double-width slot and the big thumbnail
  std::int32_t PivotX = 0;  // anchor cell of the thumbnail cut
  std::int32_t PivotY = 0;

  // Width × Height in 64 bits (never negative); a read entry stays within
  // picture::MaxPictureSide a side, so its count also fits the int32 of a save record.
  std::int64_t CellCount() const {
    return Width > 0 && Height > 0 ? std::int64_t{Width} * Height : 0;
  }

  bool operator==(const Picture&) const = default;
};

// The catalogue ("gamedata.json"). An entry over picture::MaxPictureSide makes it broken. The order
// of Pictures is the order of the records in the container "gamedata.bytes".
struct GameData {
  std::string Checksum;
  std::vector<std::string> Categories;
  OrderedMap<std::vector<std::string>> CategoriesPictures;
  OrderedMap<Picture> Pictures;

  static Result<GameData> Parse(std::string_view json);
  std::string ToJson() const;
};

// The saved state of one picture.
struct PictureSave {
  std::int32_t Size = 0;  // Width × Height of the entry when the record was made
  std::int32_t Time = 0;  // seconds spent painting
  DateTime Start;         // first save; unset: never started
  DateTime End;           // finish; unset: not finished

  bool InProgress() const { return !End.IsSet(); }
  bool IsFinished() const { return End.IsSet(); }
  bool operator==(const PictureSave&) const = default;
};

// "gamesave.json": picture name → saved state, catalogue and imported pictures alike.
struct GameSave {
  OrderedMap<PictureSave> Pictures;
  // Pictures whose start this device has counted in the shared counters ("Counted"):
  // a record made again (after a reset) counts no second start.
  std::vector<std::string> StartsCounted;

  // True the first time for `name`, which is then remembered.
  bool CountStart(const std::string& name);

  static Result<GameSave> Parse(std::string_view json);
  std::string ToJson() const;
};

// "importsave.json": imported picture name → its entry; one over picture::MaxPictureSide
// makes the record broken.
struct GameImport {
  OrderedMap<Picture> Pictures;

  static Result<GameImport> Parse(std::string_view json);
  std::string ToJson() const;
};

}  // namespace tinfold::content
