#pragma once

#include <string>

#include "popups/parameters.hpp"

namespace tinfold::finished {

// How the finished-picture screens and their popups open other screens. Every opening
// with parameters is dropped (false) while another parameters object is pending; the
// scene form (SceneNavigator) goes through PopupHelpers, tests record the calls.
class ScreenNavigator {
 public:
  virtual ~ScreenNavigator() = default;

  virtual bool ParametersPending() const = 0;
  virtual bool ShowInformation(popups::InformationParameters params) = 0;
  virtual bool ShowLikePicture(popups::LikePictureParameters params) = 0;
  virtual bool ShowRateGame(popups::RateGameParameters params) = 0;
  virtual bool ShowColorPicker(popups::ColorPickerParameters params) = 0;
  virtual bool LoadCompleted(popups::CompletedParameters params) = 0;
  virtual bool LoadShape(popups::ShapeParameters params) = 0;
  // A full scene without arguments ("Lobby", "Loading").
  virtual void LoadScene(const std::string& name) = 0;
  virtual void ReleaseUnusedAssets() = 0;
  // Closes the popup that has the input.
  virtual void ClosePopup() = 0;
};

}  // namespace tinfold::finished
