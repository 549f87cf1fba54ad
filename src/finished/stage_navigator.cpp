/*
 * Opens popups and scenes for the finished screens and hands each its parameters. The typed
 * methods go through Popup or Scene, which refuse with false while another parameters object waits
 * or when the screen is not registered. LoadScene passes a name straight to the scene manager
 * without these checks, as it carries no parameters.
 */
#include "finished/stage_navigator.hpp"

#include <utility>

#include "platform/log.hpp"
#include "popups/popup_helpers.hpp"

namespace tinfold::finished {

using popups::Constants;
using popups::PopupHelpers;

bool StageNavigator::Available(const char* name) const {
  if (scenes.IsRegistered(name)) return true;
  platform::LogWarning("the screen \"", name, "\" is not available in this build");
  return false;
}

template <class T>
bool StageNavigator::Popup(const char* name, T params) {
  // The pending check comes first, so Available logs its warning only when nothing else already
  // blocks the opening.
  if (ParametersPending() || !Available(name)) return false;
  return PopupHelpers::ShowWith<T>(scenes, name, [&](T& p) { p = std::move(params); });
}

// Differs from Popup only in loading the screen as a scene. Both test the same pending object, so
// parameters waiting for a popup block a scene too.
template <class T>
bool StageNavigator::Scene(const char* name, T params) {
  if (ParametersPending() || !Available(name)) return false;
  return PopupHelpers::LoadWith<T>(scenes, name, [&](T& p) { p = std::move(params); });
}

bool StageNavigator::ParametersPending() const {
  return PopupHelpers::PendingParameters(scenes) != nullptr;
}

bool StageNavigator::ShowInformation(popups::InformationParameters params) {
  return Popup(Constants::InformationPopup, std::move(params));
}

bool StageNavigator::ShowLikePicture(popups::LikePictureParameters params) {
  return Popup(Constants::LikePicturePopup, std::move(params));
}

bool StageNavigator::ShowRateGame(popups::RateGameParameters params) {
  return Popup(Constants::RateGamePopup, std::move(params));
}

bool StageNavigator::ShowColorPicker(popups::ColorPickerParameters params) {
  return Popup(Constants::ColorPickerPopup, std::move(params));
}

bool StageNavigator::LoadCompleted(popups::CompletedParameters params) {
  return Scene(Constants::CompletedScene, std::move(params));
}

bool StageNavigator::LoadShape(popups::ShapeParameters params) {
  return Scene(Constants::ShapeScene, std::move(params));
}

void StageNavigator::LoadScene(const std::string& name) {
  scenes.LoadScene(name);
}

void StageNavigator::ReleaseUnusedAssets() {
  // `graphics` may be null; the call then does nothing.
  if (graphics) graphics->ReleaseUnusedAssets();
}

void StageNavigator::ClosePopup() {
  PopupHelpers::Close(scenes);
}

}  // namespace tinfold::finished
