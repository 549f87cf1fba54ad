#include "platform/sdl/mixer_sound_player.hpp"

#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "platform/log.hpp"
#include "platform/sdl/mixer_device.hpp"

namespace tinfold::platform::sdl {

namespace {

// Names are ours ("win"), but they become a file name: keep them to one plain word.
bool IsPlainName(const std::string& name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

}  // namespace

std::unique_ptr<MixerSoundPlayer> MixerSoundPlayer::Open(std::string soundsFolder) {
  return std::unique_ptr<MixerSoundPlayer>(
      new MixerSoundPlayer(std::move(soundsFolder), MixerDevice::Acquire()));
}

MixerSoundPlayer::~MixerSoundPlayer() {
  if (!device) return;
  // Chunks may only go once no channel plays them.
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks) {
    if (chunk) Mix_FreeChunk(chunk);
  }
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
  if (!device) return;
  auto* chunk = Chunk(name);
  if (!chunk) return;
  // Every channel busy: this effect is skipped, the others play on.
  if (Mix_PlayChannel(-1, chunk, 0) < 0 && busyLogged.insert(name).second) {
    LogInfo("sound: no free channel for \"", name, "\"");
  }
}

}  // namespace tinfold::platform::sdl
