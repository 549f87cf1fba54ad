#pragma once

#include "content/constants.hpp"
#include "platform/preferences.hpp"

namespace tinfold::content {

// The entry scene's choice: the tutorial on the very first run, the loading scene after.
struct StartScene {
  // Written by the tutorial when it ends ("game" = "tinfold").
  static constexpr const char* TutorialDoneKey = "game";
  static constexpr const char* TutorialDoneValue = "tinfold";
  // Honoured when present, never written.
  static constexpr const char* SavedFirstRunKey = "savedFirstRun";

  static const char* First(const platform::Preferences& preferences) {
    return preferences.Has(SavedFirstRunKey) || preferences.Has(TutorialDoneKey)
               ? Constants::LoadingScene
               : Constants::TutorialScene;
  }
};

}  // namespace tinfold::content
