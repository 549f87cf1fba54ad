#pragma once

#include <span>
#include <string_view>

namespace tinfold::catalogsources {

// One catalogue picture cut from a photo of the image-processing sample data: a
// rectangle of the photo (pixels, top-left origin) reduced to Width × Height cells.
struct PhotoPicture {
  std::string_view Name;
  std::string_view File;  // in the sample data folder
  int X = 0, Y = 0, CropWidth = 0, CropHeight = 0;
  int Width = 0, Height = 0;
  int Colors = 24;
  // Anchor of the thumbnail cut as a fraction of the picture from its top-left corner.
  float PivotX = 0.5f, PivotY = 0.5f;
  std::string_view Category;
  bool IsNew = false;
};

std::span<const PhotoPicture> PhotoPictures();

// Licence and origin of a photo, as its sample-data documentation (the package's
// data/_fetchers.py) gives them.
struct PhotoCredit {
  std::string_view File;
  std::string_view Licence;
  std::string_view Origin;
};

std::span<const PhotoCredit> PhotoCredits();

}  // namespace tinfold::catalogsources
