#pragma once

#include <string>

namespace tinfold::platform {

// Short sound effects by name ("win" is the packaged "sounds/win.wav"). Fire and
// forget: nothing waits for a sound, and a sound that cannot play is skipped (an
// unknown name is logged once), so a screen never depends on audio being there.
// Used on the main thread.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;

  virtual void PlaySound(const std::string& name) = 0;
};

}  // namespace tinfold::platform
