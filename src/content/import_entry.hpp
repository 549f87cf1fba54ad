#pragma once

#include "content/game_records.hpp"
#include "picture/paint_data.hpp"

namespace tinfold::content {

// The entry an imported picture gets: Color the number of distinct colours its cells
// use, Level -1, not big, anchored at its middle cell.
Picture ImportedPictureEntry(const picture::PaintData& paintData);

}  // namespace tinfold::content
