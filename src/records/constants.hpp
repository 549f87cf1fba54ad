#pragma once

#include <string>
#include <string_view>

namespace tinfold::content {

struct Vector2 {
  float X = 0;
  float Y = 0;
  bool operator==(const Vector2&) const = default;
};

// Fixed values shared by the screens: picture-list and thumbnail sizes and the imported
// pictures' prefix. Picture and padding sizes are layout units of the picture lists;
// thumbnail sizes are pixels.
struct Constants {
  static constexpr float PixelsPerUnit = 100.0f;
  static constexpr int PicturePadding = 40;
  static constexpr Vector2 PictureNormalSize{580, 380};
  static constexpr Vector2 PictureBigSize{1200, 600};
  static constexpr int ThumbnailNormalWidth = 580;
  static constexpr int ThumbnailNormalHeight = 380;
  static constexpr int ThumbnailBigWidth = 600;
  static constexpr int ThumbnailBigHeight = 300;
  static constexpr int PicturePadding_Wide = 20;
  static constexpr Vector2 PictureSize_Wide{400, 300};
  static constexpr int ThumbnailWidth_Wide = 400;
  static constexpr int ThumbnailHeight_Wide = 300;

  static constexpr const char* ImportPrefix = "ipx_";

  static bool IsImportName(std::string_view name) { return name.starts_with(ImportPrefix); }

  Constants() = delete;
};

}  // namespace tinfold::content
