#pragma once

#include <cstdint>
#include <span>

#include "platform/audio.hpp"

namespace tinfold::platform {

// Music packages as zip archives read with libzip from memory (see MusicPackageReader).
class ZipMusicPackageReader final : public MusicPackageReader {
 public:
  // More entries than a package of tracks ever needs is taken for a crafted archive.
  static constexpr std::int64_t MaxEntries = 256;

  Result<std::vector<MusicTrackData>> Read(std::span<const std::uint8_t> package,
                                           const CancellationToken& cancel) const override;
};

// The length in seconds of an Ogg Vorbis stream, or an error when the bytes do not
// start with a Vorbis identification header or end without a page that finishes audio.
Result<double> OggVorbisSeconds(std::span<const std::uint8_t> ogg);

}  // namespace tinfold::platform
