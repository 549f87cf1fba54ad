#include "platform/desktop/zip_music_package.hpp"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/data_path.hpp"

namespace tinfold::platform {
namespace {

std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

std::uint64_t Le64(const std::uint8_t* p) {
  return std::uint64_t{Le32(p)} | std::uint64_t{Le32(p + 4)} << 32;
}

constexpr std::size_t PageHeader = 27;  // fixed part of an Ogg page header

bool IsPageAt(std::span<const std::uint8_t> ogg, std::size_t at) {
  return at + PageHeader <= ogg.size() && ogg[at] == 'O' && ogg[at + 1] == 'g' &&
         ogg[at + 2] == 'g' && ogg[at + 3] == 'S' && ogg[at + 4] == 0;
}

struct ArchiveDeleter {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryDeleter {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string ZipMessage(zip_error_t& error) {
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

Result<double> OggVorbisSeconds(std::span<const std::uint8_t> ogg) {
  // The first page opens the stream (BOS flag) and holds the identification header:
  // packet type 1, "vorbis", version 0, channels, sample rate.
  if (!IsPageAt(ogg, 0) || (ogg[5] & 0x02) == 0) return Fail("not an Ogg stream");
  std::size_t packet = PageHeader + ogg[26];
  constexpr std::string_view Magic = "\x01vorbis";
  if (packet + 16 > ogg.size() ||
      !std::equal(Magic.begin(), Magic.end(), ogg.begin() + static_cast<std::ptrdiff_t>(packet))) {
    return Fail("an Ogg stream that is not Vorbis");
  }
  const std::uint8_t* id = ogg.data() + packet;
  std::uint32_t channels = id[11];
  std::uint32_t rate = Le32(id + 12);
  if (Le32(id + 7) != 0 || channels == 0 || rate == 0) return Fail("a broken Vorbis header");

  // The length is the granule position (samples) of the last page that ends a packet.
  for (std::size_t at = ogg.size() - PageHeader + 1; at-- > 0;) {
    if (!IsPageAt(ogg, at)) continue;
    std::uint64_t granule = Le64(ogg.data() + at + 6);
    if (granule == ~std::uint64_t{0}) continue;  // no packet ends on this page
    if (granule == 0) break;
    return static_cast<double>(granule) / rate;
  }
  return Fail("a Vorbis stream without audio");
}

Result<std::vector<MusicTrackData>> ZipMusicPackageReader::Read(
    std::span<const std::uint8_t> package, const CancellationToken& cancel) const {
  if (package.size() > MaxMusicPackageBytes) return Fail("music package larger than the limit");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
  if (!source) return Fail("music package: " + ZipMessage(error));
  // CHECKCONS compares every local header with the central directory, so no entry's
  // data can lie outside the archive or overlap another's.
  std::unique_ptr<zip_t, ArchiveDeleter> archive(
      zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    zip_source_free(source);
    return Fail("music package does not open: " + ZipMessage(error));
  }
  zip_error_fini(&error);

  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || count > MaxEntries) return Fail("music package with too many entries");
  std::vector<MusicTrackData> tracks;
  std::uint64_t budget = MaxMusicPackageBytes;  // what all tracks together may unpack to
  for (zip_int64_t i = 0; i < count; ++i) {
    if (cancel.IsCancellationRequested()) return Fail("cancelled");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
        (stat.valid &
         (ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD)) !=
            (ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD)) {
      return Fail("music package with an unreadable entry");
    }
    std::string_view name = stat.name;
    if (name.ends_with('/') && stat.size == 0) continue;  // a folder
    if (!NormalizeDataPath(name)) {
      return Fail("music package with an entry named outside it: " + std::string(name));
    }
    if (stat.encryption_method != ZIP_EM_NONE ||
        (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)) {
      return Fail("music package with an encrypted or unusual entry: " + std::string(name));
    }
    if (stat.size > budget) return Fail("music package that unpacks beyond the limit");

    std::unique_ptr<zip_file_t, EntryDeleter> file(
        zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
    if (!file) return Fail("music package entry does not open: " + std::string(name));
    MusicTrackData track{std::string(name), Bytes(stat.size), 0};
    std::uint64_t got = 0;
    while (got < stat.size) {
      zip_int64_t n = zip_fread(file.get(), track.Ogg.data() + got, stat.size - got);
      if (n <= 0) return Fail("music package entry is broken: " + std::string(name));
      got += static_cast<std::uint64_t>(n);
    }
    // An entry that unpacks to more than it declares (a bomb) is caught here; libzip
    // also checks the entry's CRC at its end.
    std::uint8_t extra = 0;
    if (zip_fread(file.get(), &extra, 1) != 0) {
      return Fail("music package entry is larger than it says: " + std::string(name));
    }
    budget -= stat.size;
    auto seconds = OggVorbisSeconds(track.Ogg);
    if (!seconds) {
      return Fail("music package entry is not audio: " + std::string(name) + " (" +
                  seconds.error().Message + ")");
    }
    track.Seconds = *seconds;
    tracks.push_back(std::move(track));
  }
  if (tracks.empty()) return Fail("music package without tracks");
  return tracks;
}

}  // namespace tinfold::platform
