#pragma once

namespace tinfold::screens {

// The names scenes and popups are registered under, and the tag of the object that holds
// the services the start-up made.
struct ScreenNames {
  static constexpr const char* ServicesTag = "Services";

  static constexpr const char* TutorialScene = "Tutorial";
  static constexpr const char* LoadingScene = "Loading";
  static constexpr const char* LobbyScene = "Lobby";
  static constexpr const char* ImportScene = "Import";
  static constexpr const char* GameScene = "Game";
  static constexpr const char* WinScene = "Win";
  static constexpr const char* CompletedScene = "Completed";
  static constexpr const char* ShapeScene = "Shape";

  static constexpr const char* GameHelpPopup = "Game Help";
  static constexpr const char* GiftHelpPopup = "Gift Help";
  static constexpr const char* ConfirmPopup = "Confirm";
  static constexpr const char* AlertPopup = "Alert";
  static constexpr const char* InformationPopup = "Information";
  static constexpr const char* ColorPickerPopup = "Color Picker";
  static constexpr const char* RateGamePopup = "Rate Game";
  static constexpr const char* LikePicturePopup = "Like Picture";

  ScreenNames() = delete;
};

}  // namespace tinfold::screens
