#pragma once

#include <string>
#include <vector>

#include "platform/audio.hpp"

namespace tinfold::platform {

// Headless runs: no audio device is ever opened, every sound is skipped.
class SilentSoundPlayer final : public SoundPlayer {
 public:
  void PlaySound(const std::string&) override {}
};

// Tests: remembers which sounds were asked for, in order.
class RecordingSoundPlayer final : public SoundPlayer {
 public:
  void PlaySound(const std::string& name) override { played.push_back(name); }

  const std::vector<std::string>& Played() const { return played; }
  int Count(const std::string& name) const {
    int count = 0;
    for (const auto& p : played) count += p == name;
    return count;
  }

 private:
  std::vector<std::string> played;
};

}  // namespace tinfold::platform
