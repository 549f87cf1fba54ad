#pragma once

#include <string>

#include "picture/paint_data.hpp"
#include "sheet/sheet_pdf.hpp"

namespace tinfold::sheet {

// The sheet's view of a picture record: palette bytes and indices, the name as its title.
SheetPicture SheetPictureOf(const picture::PaintData& data, const std::string& title);

}  // namespace tinfold::sheet
