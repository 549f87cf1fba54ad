/*
 * Copies a picture record into a SheetPicture, converting the palette to bytes in its original
 * order so the copied indices still match it.
 */
#include "sheet/sheet_picture.hpp"

#include "picture/color.hpp"

namespace tinfold::sheet {

SheetPicture SheetPictureOf(const picture::PaintData& data, const std::string& title) {
  SheetPicture sheet;
  sheet.Title = title;
  sheet.Width = data.Width;
  sheet.Height = data.Height;
  for (const auto& c : data.Palette) {
    const auto b = picture::ToByteColor(c);
    sheet.Palette.push_back({b.R, b.G, b.B});
  }
  sheet.Indexs = data.Indexs;
  return sheet;
}

}  // namespace tinfold::sheet
