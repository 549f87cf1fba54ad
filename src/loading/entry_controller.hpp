#pragma once

#include "platform/preferences.hpp"
#include "popups/stage_opener.hpp"
#include "ui/component.hpp"

namespace tinfold::content {

// The first scene of every start: at its first frame it opens the tutorial on the
// very first run and the loading scene otherwise.
class EntryController final : public ui::Component {
 public:
  static constexpr const char* SceneName = "Entry";
  // Written by the tutorial when it ends.
  static constexpr const char* GameKey = "game";
  // Only honoured, never written (it marks a finished tutorial of an older edition).
  static constexpr const char* SavedFirstRunKey = "savedFirstRun";

  EntryController(platform::Preferences& preferences, popups::StageOpener& opener)
      : preferences(preferences), opener(opener) {}

  // "Loading" when either key is present, else "Tutorial".
  static const char* NextScene(const platform::Preferences& preferences);

 protected:
  void Start() override;

 private:
  platform::Preferences& preferences;
  popups::StageOpener& opener;
};

}  // namespace tinfold::content
