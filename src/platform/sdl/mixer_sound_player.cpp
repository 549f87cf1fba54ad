#include "platform/sdl/mixer_sound_player.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "platform/log.hpp"

namespace tinfold::platform::sdl {

namespace {

constexpr int Frequency = 44100;
constexpr int Channels = 2;
constexpr int ChunkFrames = 1024;  // about 23 ms of latency
constexpr int MixChannels = 8;

// Names are ours ("win"), but they become a file name: keep them to one plain word.
bool IsPlainName(const std::string& name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

}  // namespace

std::unique_ptr<MixerSoundPlayer> MixerSoundPlayer::Open(std::string soundsFolder) {
  bool open = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogInfo("sound: no audio device (", SDL_GetError(), "); sounds are off");
  } else if (Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, Channels, ChunkFrames) != 0) {
    LogInfo("sound: no audio device (", Mix_GetError(), "); sounds are off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    Mix_AllocateChannels(MixChannels);
    open = true;
  }
  return std::unique_ptr<MixerSoundPlayer>(new MixerSoundPlayer(std::move(soundsFolder), open));
}

MixerSoundPlayer::~MixerSoundPlayer() {
  if (!deviceOpen) return;
  // Chunks may only go once no channel plays them.
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerSoundPlayer::Chunk(const std::string& name) {
  auto found = chunks.find(name);
  if (found != chunks.end()) return found->second;
  Mix_Chunk* chunk = nullptr;
  if (!IsPlainName(name)) {
    LogWarning("sound: no sound named \"", name, "\"");
  } else {
    chunk = Mix_LoadWAV((folder + "/" + name + ".wav").c_str());
    if (!chunk) LogWarning("sound: no sound named \"", name, "\" (", Mix_GetError(), ")");
  }
  chunks.emplace(name, chunk);
  return chunk;
}

void MixerSoundPlayer::PlaySound(const std::string& name) {
  if (!deviceOpen) return;
  auto* chunk = Chunk(name);
  if (!chunk) return;
  // Every channel busy: this effect is skipped, the others play on.
  if (Mix_PlayChannel(-1, chunk, 0) < 0 && busyLogged.insert(name).second) {
    LogInfo("sound: no free channel for \"", name, "\"");
  }
}

}  // namespace tinfold::platform::sdl
