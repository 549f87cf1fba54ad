#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/audio.hpp"
#include "platform/frame_scheduler.hpp"

namespace tinfold::platform {

// Headless runs and machines without an audio device: tracks load and "play" for their
// length in game time without a sound, so the music service runs exactly as it would
// with one. Header-only, for core tests too.
class SilentMusicPlayer final : public MusicPlayer {
 public:
  explicit SilentMusicPlayer(const FrameScheduler& frames) : frames(frames) {}

  Result<std::shared_ptr<MusicTrack>> Load(MusicTrackData track) override {
    return std::make_shared<Track>(std::move(track.Name), track.Seconds);
  }
  void Play(const std::shared_ptr<MusicTrack>& track) override {
    playingUntil = track ? frames.Time() + track->Seconds() : -1;
    ++plays;
  }
  void Stop() override { playingUntil = -1; }
  bool IsPlaying() const override { return frames.Time() < playingUntil; }

  // How many times a track was started.
  int Plays() const { return plays; }

 private:
  class Track final : public MusicTrack {
   public:
    Track(std::string name, double seconds) : name(std::move(name)), seconds(seconds) {}
    const std::string& Name() const override { return name; }
    double Seconds() const override { return seconds; }

   private:
    std::string name;
    double seconds;
  };

  const FrameScheduler& frames;
  double playingUntil = -1;
  int plays = 0;
};

}  // namespace tinfold::platform
