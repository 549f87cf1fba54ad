#pragma once

#include <cstddef>

#include "platform/file_system.hpp"
#include "platform/task.hpp"
#include "records/game_records.hpp"
#include "util/date_time.hpp"

namespace tinfold::content {

// What the data folder still shows of the save records once "gamesave.json" and its
// backup are both lost: a picture with a progress file is started; one without a
// progress file whose thumbnail is its full-colour image is finished. Times are unknown
// (0), and `now` stands for the dates. Added to `save` where it has no record of the
// picture; `findFinished` false looks at the progress files only. The number added.
platform::Task<std::size_t> RebuildSaveRecords(platform::FileSystem& files, const GameData& data,
                                               const GameImport& imports, DateTime now,
                                               bool findFinished, GameSave& save);

}  // namespace tinfold::content
