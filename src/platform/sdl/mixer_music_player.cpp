#include "platform/sdl/mixer_music_player.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "platform/log.hpp"

namespace tinfold::platform::sdl {
namespace {

class MixerTrack final : public MusicTrack {
 public:
  MixerTrack(MusicTrackData data, std::shared_ptr<MixerDevice> device)
      : data(std::move(data)), device(std::move(device)) {}
  ~MixerTrack() override {
    if (music) Mix_FreeMusic(music);  // halts it first when it plays
  }
  MixerTrack(const MixerTrack&) = delete;
  MixerTrack& operator=(const MixerTrack&) = delete;

  const std::string& Name() const override { return data.Name; }
  double Seconds() const override { return data.Seconds; }

  // The mixer reads `data.Ogg` while the track plays, so the bytes stay with it.
  MusicTrackData data;
  Mix_Music* music = nullptr;
  std::shared_ptr<MixerDevice> device;  // outlives the music
};

}  // namespace

std::unique_ptr<MixerMusicPlayer> MixerMusicPlayer::Open() {
  auto device = MixerDevice::Acquire();
  if (!device) return nullptr;
  return std::unique_ptr<MixerMusicPlayer>(new MixerMusicPlayer(std::move(device)));
}

MixerMusicPlayer::~MixerMusicPlayer() {
  Mix_HaltMusic();
}

Result<std::shared_ptr<MusicTrack>> MixerMusicPlayer::Load(MusicTrackData data) {
  auto track = std::make_shared<MixerTrack>(std::move(data), device);
  SDL_RWops* bytes =
      SDL_RWFromConstMem(track->data.Ogg.data(), static_cast<int>(track->data.Ogg.size()));
  if (!bytes) return Fail(std::string("music: ") + SDL_GetError());
  track->music = Mix_LoadMUSType_RW(bytes, MUS_OGG, 1);  // frees `bytes` in every case
  if (!track->music)
    return Fail("music: \"" + track->data.Name + "\" does not decode (" + Mix_GetError() + ")");
  return std::shared_ptr<MusicTrack>(std::move(track));
}

void MixerMusicPlayer::Play(const std::shared_ptr<MusicTrack>& track) {
  auto* mixer = dynamic_cast<MixerTrack*>(track.get());
  if (!mixer) return;
  // One pass: the service starts another track only when asked to.
  if (Mix_PlayMusic(mixer->music, 1) != 0) {
    LogWarning("music: \"", mixer->Name(), "\" does not play (", Mix_GetError(), ")");
    return;
  }
  current = track;
}

void MixerMusicPlayer::Stop() {
  Mix_HaltMusic();
}

bool MixerMusicPlayer::IsPlaying() const {
  return Mix_PlayingMusic() != 0;
}

}  // namespace tinfold::platform::sdl
