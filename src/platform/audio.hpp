#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/cancellation.hpp"
#include "platform/file_system.hpp"
#include "platform/result.hpp"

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

// The largest music package the game downloads or opens. The tracks stay in memory
// while they are in use, so this also bounds what the package may unpack to.
inline constexpr std::size_t MaxMusicPackageBytes = std::size_t{64} << 20;

// One track of a music package, checked to be Ogg Vorbis, with its encoded bytes.
struct MusicTrackData {
  std::string Name{};  // its entry name in the package
  Bytes Ogg{};
  double Seconds = 0;  // its length, from the stream's last granule position
};

// The loader of music packages: a zip archive, in memory, whose files are Ogg Vorbis
// tracks in the package's order. Nothing is unpacked to disk. Read refuses the whole
// package when an entry is not audio, is encrypted or named outside the archive
// ("../x", "/x"), when sizes are absurd or unpack beyond MaxMusicPackageBytes, or when
// the archive is inconsistent. Thread-safe and pure: it runs on a worker.
class MusicPackageReader {
 public:
  virtual ~MusicPackageReader() = default;

  virtual Result<std::vector<MusicTrackData>> Read(std::span<const std::uint8_t> package,
                                                   const CancellationToken& cancel) const = 0;
};

// A track the music player can play; owns what it was loaded from.
class MusicTrack {
 public:
  virtual ~MusicTrack() = default;
  virtual const std::string& Name() const = 0;
  virtual double Seconds() const = 0;
};

// The one player of the background music (the audio holder's): it never starts on its
// own and never loops. Used on the main thread.
class MusicPlayer {
 public:
  virtual ~MusicPlayer() = default;

  // A playable track, or an error when the platform cannot decode it.
  virtual Result<std::shared_ptr<MusicTrack>> Load(MusicTrackData track) = 0;
  // Plays the track once from its start, replacing whatever played.
  virtual void Play(const std::shared_ptr<MusicTrack>& track) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
};

}  // namespace tinfold::platform
