#include "loading/entry_controller.hpp"

#include <string>
#include "platform/log.hpp"
#include "screens/screen_names.hpp"

namespace tinfold::content {

const char* EntryController::NextScene(const platform::Preferences& preferences) {
  if (preferences.Has(SavedFirstRunKey) || preferences.Has(GameKey))
    return screens::ScreenNames::LoadingScene;
  return screens::ScreenNames::TutorialScene;
}

void EntryController::Start() {
  std::string next = NextScene(preferences);
  // Without a tutorial screen the first run goes straight to loading, where the
  // tutorial would have led: the lobby needs the services the loading scene makes.
  if (next == screens::ScreenNames::TutorialScene && !opener.IsRegistered(next)) {
    platform::LogInfo("this build has no \"", next, "\" screen; going on to ",
                      screens::ScreenNames::LoadingScene);
    next = screens::ScreenNames::LoadingScene;
  }
  opener.LoadScene(next);
}

}  // namespace tinfold::content
