#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/audio.hpp"
#include "platform/sdl/mixer_device.hpp"

struct Mix_Chunk;

namespace tinfold::platform::sdl {

// Sound effects through SDL2_mixer on the shared audio device: each effect is
// read from "<folder>/<name>.wav" when it is first played and kept, and plays on a
// free channel. Without an audio device (CI, a virtual display without sound) it logs
// one line and stays silent. Lives on the main thread, while SDL is initialised.
class MixerSoundPlayer final : public SoundPlayer {
 public:
  // `soundsFolder` is the packaged "sounds" folder, without a trailing '/'.
  static std::unique_ptr<MixerSoundPlayer> Open(std::string soundsFolder);
  ~MixerSoundPlayer() override;
  MixerSoundPlayer(const MixerSoundPlayer&) = delete;
  MixerSoundPlayer& operator=(const MixerSoundPlayer&) = delete;

  void PlaySound(const std::string& name) override;
  bool HasDevice() const { return device != nullptr; }

 private:
  MixerSoundPlayer(std::string folder, std::shared_ptr<MixerDevice> device)
      : folder(std::move(folder)), device(std::move(device)) {}
  // The loaded effect, or null (logged once) when it cannot be read.
  Mix_Chunk* Chunk(const std::string& name);

  std::string folder;
  std::shared_ptr<MixerDevice> device;       // null: no audio device
  std::map<std::string, Mix_Chunk*> chunks;  // null: tried and failed
  std::set<std::string> busyLogged;
};

}  // namespace tinfold::platform::sdl
