#pragma once

#include <cstdint>
#include <string>

#include "records/game_records.hpp"
#include "util/ordered_map.hpp"

namespace tinfold::lobby {

// What a picture list shows of one picture, built once per page.
struct PictureViewModel {
  std::int32_t Level = 0;      // catalogue level − 1: 0, 1, 2; imported pictures −2
  bool IsCompleted = false;    // a save record with End set
  bool IsNew = false;          // listed in the catalogue category "*NEW*"
  bool IsBig = false;          // copy of the entry's IsBig
  bool IsStarted = false;      // a save record with Start set and End unset: it has progress
  std::int64_t CellCount = 0;  // the entry's, for the share painted

  bool operator==(const PictureViewModel&) const = default;
};

using PictureViewModels = content::OrderedMap<PictureViewModel>;

// The catalogue category whose pictures get the new badge.
inline constexpr const char* NewCategory = "*NEW*";

// One view model per entry of `source`, in its order. `catalogue` gives the "*NEW*" list;
// pass null for the import page, whose pictures are never new.
PictureViewModels BuildViewModels(const content::OrderedMap<content::Picture>& source,
                                  const content::GameData* catalogue,
                                  const content::GameSave& save);

}  // namespace tinfold::lobby
