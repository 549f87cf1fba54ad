/*
 * Turns the lobby's requests into scene loads and popups on the toolkit's scene manager. Each Open
 * method first checks that its target is registered, then copies or moves the lobby's parameters
 * into the popup mechanism's own type as the screen is opened. ParamsPending reports whether such
 * an object is still waiting.
 */
#include "lobby/stage_navigator.hpp"

#include "platform/log.hpp"
#include "popups/popup_helpers.hpp"

namespace tinfold::lobby {

using popups::PopupHelpers;

bool StageNavigator::ParamsPending() const {
  return PopupHelpers::PendingParameters(scenes) != nullptr;
}

// Does nothing when the navigator was built with a null graphics pointer.
void StageNavigator::ReleaseUnusedAssets() {
  if (graphics) graphics->ReleaseUnusedAssets();
}

bool StageNavigator::Available(const char* name) const {
  if (scenes.IsRegistered(name)) return true;
  platform::LogWarning("lobby: the screen \"", name, "\" is not available in this build");
  return false;
}

// The lambda holds the by-value argument by reference, so it must run before this method returns;
// the other Open methods that fill in parameters rely on the same.
void StageNavigator::OpenGame(GameParameters parameters) {
  if (!Available(popups::Constants::GameScene)) return;
  PopupHelpers::LoadWith<popups::GameParameters>(
      scenes, popups::Constants::GameScene,
      [&](popups::GameParameters& p) { p.PictureName = parameters.PictureName; });
}

void StageNavigator::OpenCompleted(CompletedParameters parameters) {
  if (!Available(popups::Constants::CompletedScene)) return;
  PopupHelpers::LoadWith<popups::CompletedParameters>(
      scenes, popups::Constants::CompletedScene,
      [&](popups::CompletedParameters& p) { p.PictureName = parameters.PictureName; });
}

void StageNavigator::OpenConfirm(ConfirmParameters parameters) {
  if (!Available(popups::Constants::ConfirmPopup)) return;
  PopupHelpers::ShowWith<popups::ConfirmParameters>(
      scenes, popups::Constants::ConfirmPopup, [&](popups::ConfirmParameters& p) {
        p.Title = std::move(parameters.Title);
        p.Description = std::move(parameters.Description);
        // Moved along with the texts, so the popup's parameters take over the callback and the
        // local copy is not used again.
        p.OnYes = std::move(parameters.OnYes);
      });
}

void StageNavigator::OpenAlert(AlertParameters parameters) {
  if (!Available(popups::Constants::AlertPopup)) return;
  PopupHelpers::ShowWith<popups::AlertParameters>(
      scenes, popups::Constants::AlertPopup, [&](popups::AlertParameters& p) {
        p.Title = std::move(parameters.Title);
        p.Description = std::move(parameters.Description);
      });
}

void StageNavigator::OpenGameHelp() {
  if (!Available(popups::Constants::GameHelpPopup)) return;
  PopupHelpers::Show(scenes, popups::Constants::GameHelpPopup);
}

// Passes the name straight on, without the Available check or a parameters object.
void StageNavigator::LoadScene(const std::string& name) {
  scenes.LoadScene(name);
}

}  // namespace tinfold::lobby
