#pragma once

#include "content/constants.hpp"

namespace tinfold::popups {

// The game's constants with the popup names: the scene names and tags come from
// the shared constants, so one class answers for every name.
struct Constants : content::Constants {
  static constexpr const char* GameHelpPopup = "Game Help";
  static constexpr const char* GiftHelpPopup = "Gift Help";
  static constexpr const char* ConfirmPopup = "Confirm";
  static constexpr const char* AlertPopup = "Alert";
  static constexpr const char* InformationPopup = "Information";
  static constexpr const char* ColorPickerPopup = "Color Picker";
  static constexpr const char* RateGamePopup = "Rate Game";
  static constexpr const char* LikePicturePopup = "Like Picture";

  // Every scene is laid out for this size.
  static constexpr float DesignWidth = 1280;
  static constexpr float DesignHeight = 2272;
};

}  // namespace tinfold::popups
