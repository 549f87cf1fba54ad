#pragma once

#include <memory>
#include <string>

#include "engagement/analytics.hpp"
#include "platform/audio.hpp"
#include "platform/graphics.hpp"
#include "platform/preferences.hpp"
#include "platform/web_client.hpp"
#include "popups/stage_opener.hpp"

namespace tinfold::popups {

// What the tutorial takes from the platform; all of it outlives the scene. The
// tutorial runs before the loading scene has made any service.
struct TutorialPlatform {
  platform::Preferences& Preferences;
  // The packaged art is read through it; null shows the screen without it (logic tests).
  platform::WebClient* Web = nullptr;
  std::string PackagedUrl;  // ends in '/'
  platform::Graphics* Graphics = nullptr;
  std::shared_ptr<engagement::Analytics> Analytics = nullptr;
  platform::SoundPlayer* Sound = nullptr;
};

// Registers the scene "Tutorial". `platform` and `opener` must outlive the scene manager.
void RegisterTutorialScene(StageOpener& opener, TutorialPlatform& platform);

}  // namespace tinfold::popups
