#pragma once

#include <memory>

namespace tinfold::platform::sdl {

// SDL2_mixer's one audio device, shared by the sound effects, the music player and
// every loaded track: opened by the first holder, closed when the last one goes, so no
// chunk or track outlives it. Main thread only.
class MixerDevice {
 public:
  // The open device, or null (logged once) when the machine has none.
  static std::shared_ptr<MixerDevice> Acquire();
  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

 private:
  MixerDevice() = default;
};

}  // namespace tinfold::platform::sdl
