#pragma once

#include "screens/screen_names.hpp"

namespace tinfold::popups {

// The screen names and tags, and the design size every scene is laid out for.
struct Constants : screens::ScreenNames {
  static constexpr float DesignWidth = 1280;
  static constexpr float DesignHeight = 2272;
};

}  // namespace tinfold::popups
