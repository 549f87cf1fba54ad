#pragma once

#include "platform/audio.hpp"
#include "platform/clock.hpp"
#include "platform/file_system.hpp"
#include "platform/graphics.hpp"
#include "platform/share.hpp"
#include "platform/tasks.hpp"
#include "popups/stage_opener.hpp"
#include "screens/services.hpp"

namespace tinfold::finished {

// What the finished-picture scenes take from the platform besides the services.
// Outlives the scene manager.
struct FinishedPlatform {
  platform::FileSystem& Files;
  platform::TaskRunner& Tasks;
  const platform::Clock& Clock;
  platform::Graphics* Graphics = nullptr;  // null: nothing is drawn (logic tests)
  platform::ShareTarget* Share = nullptr;  // null: the shared file is only written
  platform::SoundPlayer* Sound = nullptr;  // null: silent
};

// Registers the scenes "Win", "Completed" and "Shape" and the popups "Like Picture",
// "Rate Game" and "Color Picker".
// `opener`, `services` and `platform` must outlive the scene manager.
void RegisterFinishedScenes(popups::StageOpener& opener, const content::ServiceHub& services,
                            FinishedPlatform& platform);

}  // namespace tinfold::finished
