#pragma once

#include <functional>
#include <string>
#include <variant>

namespace tinfold::game {

// The arguments of the game scene, carried by the object tagged "Params".
struct GameParameters {
  static constexpr const char* ObjectName = "GameParameters";
  std::string PictureName;
};

// What the game scene hands to the win screen.
struct WinParameters {
  static constexpr const char* ObjectName = "WinParameters";
  std::string PictureName;
};

struct InformationParameters {
  static constexpr const char* ObjectName = "InformationParameters";
  std::string PictureName;
  std::function<void()> OnClose;
};

struct GiftHelpParameters {
  static constexpr const char* ObjectName = "GiftHelpParameters";
  std::function<void()> OnClose;
};

// Every parameters component the game scene creates.
using SceneParameters =
    std::variant<GameParameters, WinParameters, InformationParameters, GiftHelpParameters>;

}  // namespace tinfold::game
