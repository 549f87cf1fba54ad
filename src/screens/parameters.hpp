#pragma once

#include <functional>
#include <string>
#include <variant>

#include "platform/graphics.hpp"
#include "screens/screen_names.hpp"

namespace tinfold::screens {

// The arguments of a scene or popup: values for the receiver and callbacks for the
// results. Each class belongs to one screen (`Screen`), whose builder is handed the value
// (`ClassName` names it in messages). `IsScene` marks a full scene; the others are popups,
// loaded on top.
struct GameParameters {
  static constexpr const char* ClassName = "GameParameters";
  static constexpr const char* Screen = screens::ScreenNames::GameScene;
  static constexpr bool IsScene = true;
  std::string PictureName;
};

struct ImportParameters {
  static constexpr const char* ClassName = "ImportParameters";
  static constexpr const char* Screen = screens::ScreenNames::ImportScene;
  static constexpr bool IsScene = true;
  std::string FilePath;
};

struct WinParameters {
  static constexpr const char* ClassName = "WinParameters";
  static constexpr const char* Screen = screens::ScreenNames::WinScene;
  static constexpr bool IsScene = true;
  std::string PictureName;
};

struct CompletedParameters {
  static constexpr const char* ClassName = "CompletedParameters";
  static constexpr const char* Screen = screens::ScreenNames::CompletedScene;
  static constexpr bool IsScene = true;
  std::string PictureName;
};

struct ShapeParameters {
  static constexpr const char* ClassName = "ShapeParameters";
  static constexpr const char* Screen = screens::ScreenNames::ShapeScene;
  static constexpr bool IsScene = true;
  std::string PictureName;
};

// A message with OK only.
struct AlertParameters {
  static constexpr const char* ClassName = "AlertParameters";
  static constexpr const char* Screen = screens::ScreenNames::AlertPopup;
  static constexpr bool IsScene = false;
  std::string Title;
  std::string Description;
  std::function<void()> OnOk;
};

struct ConfirmParameters {
  static constexpr const char* ClassName = "ConfirmParameters";
  static constexpr const char* Screen = screens::ScreenNames::ConfirmPopup;
  static constexpr bool IsScene = false;
  std::string Title;
  std::string Description;
  std::function<void()> OnYes;
  // No, the close button or Back; unset, they only close the popup.
  std::function<void()> OnNo;
};

struct ColorPickerParameters {
  static constexpr const char* ClassName = "ColorPickerParameters";
  static constexpr const char* Screen = screens::ScreenNames::ColorPickerPopup;
  static constexpr bool IsScene = false;
  platform::Color OriginalColor;
  platform::Color Color;
  std::function<void(platform::Color)> OnOk;
};

struct GiftHelpParameters {
  static constexpr const char* ClassName = "GiftHelpParameters";
  static constexpr const char* Screen = screens::ScreenNames::GiftHelpPopup;
  static constexpr bool IsScene = false;
  std::function<void()> OnClose;  // kept, never invoked by the popup
};

struct InformationParameters {
  static constexpr const char* ClassName = "InformationParameters";
  static constexpr const char* Screen = screens::ScreenNames::InformationPopup;
  static constexpr bool IsScene = false;
  std::string PictureName;
  std::function<void()> OnClose;
};

struct LikePictureParameters {
  static constexpr const char* ClassName = "LikePictureParameters";
  static constexpr const char* Screen = screens::ScreenNames::LikePicturePopup;
  static constexpr bool IsScene = false;
  std::string PictureName;
};

struct RateGameParameters {
  static constexpr const char* ClassName = "RateGameParameters";
  static constexpr const char* Screen = screens::ScreenNames::RateGamePopup;
  static constexpr bool IsScene = false;
  std::string PictureName;
};

// Any one of them: what ScreenOpener::Open takes.
using Parameters = std::variant<GameParameters, ImportParameters, WinParameters,
                                CompletedParameters, ShapeParameters, AlertParameters,
                                ConfirmParameters, ColorPickerParameters, GiftHelpParameters,
                                InformationParameters, LikePictureParameters, RateGameParameters>;

// The screen a parameters value opens.
inline const char* ScreenOf(const Parameters& parameters) {
  return std::visit([](const auto& p) { return std::decay_t<decltype(p)>::Screen; }, parameters);
}

}  // namespace tinfold::screens
