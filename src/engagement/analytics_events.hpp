#pragma once

#include <string>

namespace tinfold::engagement {

// The event and parameter names the screens log (each with the value 1 unless noted).
namespace events {

inline constexpr const char* SelectImages = "select_images";  // "normal_image"
inline constexpr const char* Ingame = "ingame";  // "select_color", "color_splash", "magic_wand",
                                                 // "gift_box", "share_image", "change_shape"
inline constexpr const char* Gifts = "gifts";    // GiftParameter(kind)
inline constexpr const char* FinishImage = "finish_image";  // FinishParameter(...)
inline constexpr const char* RateGame = "rate_game";  // "like_game_yes", ... with the picture name
inline constexpr const char* Settings =
    "settings";  // "help", "rate_game", "term_of_services", "color_aid" (1 on, 0 off)
inline constexpr const char* Import = "import";  // "import_done"

// "gift_" followed by the gift kind 1 to 4.
inline std::string GiftParameter(int kind) {
  return "gift_" + std::to_string(kind);
}

// The parameter of "finish_image" for a finished picture; empty when nothing is logged
// (catalogue levels other than 1 to 3).
inline std::string FinishParameter(bool imported, int level) {
  if (imported) return "import_image";
  switch (level) {
    case 3:
      return "hard_image";
    case 2:
      return "normal_image";
    case 1:
      return "easy_image";
    default:
      return {};
  }
}

}  // namespace events

}  // namespace tinfold::engagement
