#pragma once

namespace tinfold::content {

// Facts about the screen that layouts and thumbnails choose by.
class DisplayService {
 public:
  float OffsetY = 0;  // vertical layout offset; nothing changes it
  bool Widescreen = false;

  // Recomputes Widescreen: width / height > 0.58, in single precision.
  void Refresh(int screenWidth, int screenHeight) {
    Widescreen = screenHeight > 0 &&
                 static_cast<float>(screenWidth) / static_cast<float>(screenHeight) > 0.58f;
  }
};

}  // namespace tinfold::content
