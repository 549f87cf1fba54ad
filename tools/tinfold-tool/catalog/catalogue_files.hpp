#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/paint_data.hpp"
#include "platform/result.hpp"
#include "records/game_records.hpp"

namespace tinfold::tool::catalog {

inline constexpr const char* CatalogueFile = "gamedata.json";
inline constexpr const char* ContainerFile = "gamedata.bytes";

// A built catalogue as the game ships it: the catalogue and its container, read whole.
struct CatalogueFiles {
  content::GameData Data;
  std::vector<std::uint8_t> Container;
  std::vector<std::int64_t> Offsets;

  // Reads DIR/gamedata.json and DIR/gamedata.bytes; throws ToolError on a missing or
  // unreadable file, a catalogue that does not parse or a broken offset table.
  static CatalogueFiles Load(const std::string& dir);

  // The record of the picture at `position` of Data.Pictures.
  Result<picture::PaintData> Record(std::size_t position) const;

  // Every entry's record decodes, has the entry's size and only indices of its palette;
  // the container holds one record per entry; categories name only known pictures.
  // The error names the first bad entry.
  Result<void> Verify() const;
};

}  // namespace tinfold::tool::catalog
