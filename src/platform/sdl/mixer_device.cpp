/*
 * Opens the audio output on the first request and remembers it weakly, so later callers share it
 * and the last holder's release closes it.
 */
#include "platform/sdl/mixer_device.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "platform/log.hpp"

namespace tinfold::platform::sdl {

namespace {

constexpr int Frequency = 44100;
constexpr int Channels = 2;
constexpr int ChunkFrames = 1024;  // about 23 ms of latency
constexpr int MixChannels = 8;

// Holds no ownership; an expired entry makes Acquire open the device again.
std::weak_ptr<MixerDevice>& Current() {
  static std::weak_ptr<MixerDevice> device;
  return device;
}

}  // namespace

std::shared_ptr<MixerDevice> MixerDevice::Acquire() {
  if (auto device = Current().lock()) return device;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogInfo("sound: no audio device (", SDL_GetError(), "); sounds are off");
    return nullptr;
  }
  if (Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, Channels, ChunkFrames) != 0) {
    LogInfo("sound: no audio device (", Mix_GetError(), "); sounds are off");
    // Balances the successful subsystem start above, since no object exists yet to do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(MixChannels);
  std::shared_ptr<MixerDevice> device(new MixerDevice());
  Current() = device;
  return device;
}

MixerDevice::~MixerDevice() {
  // Playback stops before the device closes; -1 means every channel.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace tinfold::platform::sdl
