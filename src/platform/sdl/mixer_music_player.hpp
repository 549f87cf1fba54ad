#pragma once

#include <memory>

#include "platform/audio.hpp"
#include "platform/sdl/mixer_device.hpp"

namespace tinfold::platform::sdl {

// The background music through SDL2_mixer's music stream: tracks are decoded from the
// bytes in memory as they play; each plays once. Main thread only, while SDL is
// initialised.
class MixerMusicPlayer final : public MusicPlayer {
 public:
  // Null when the machine has no audio device (then SilentMusicPlayer serves).
  static std::unique_ptr<MixerMusicPlayer> Open();
  ~MixerMusicPlayer() override;
  MixerMusicPlayer(const MixerMusicPlayer&) = delete;
  MixerMusicPlayer& operator=(const MixerMusicPlayer&) = delete;

  Result<std::shared_ptr<MusicTrack>> Load(MusicTrackData track) override;
  void Play(const std::shared_ptr<MusicTrack>& track) override;
  void Stop() override;
  bool IsPlaying() const override;

 private:
  explicit MixerMusicPlayer(std::shared_ptr<MixerDevice> device) : device(std::move(device)) {}

  std::shared_ptr<MixerDevice> device;
  // The track playing now, kept alive as long as the mixer reads it.
  std::shared_ptr<MusicTrack> current;
};

}  // namespace tinfold::platform::sdl
