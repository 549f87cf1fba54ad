#pragma once

#include <string>

#include "picture/paint_data.hpp"
#include "platform/file_system.hpp"
#include "platform/task.hpp"
#include "records/game_records.hpp"

namespace tinfold::content {

// The entry an imported picture gets: Color the number of distinct colours its cells
// use, Level -1, not big, anchored at its middle cell.
Picture ImportedPictureEntry(const picture::PaintData& paintData);

// Import names in the order of their counter ("ipx_2" before "ipx_10").
bool ImportCounterOrder(const std::string& a, const std::string& b);

// What is left of the imports when "importsave.json" is lost: an entry for every
// picture file in "import", in the order of their counter. A file that does not read
// as a picture is logged and left in place (a person may still want it).
platform::Task<OrderedMap<Picture>> RecoverImportEntries(platform::FileSystem& files);

}  // namespace tinfold::content
