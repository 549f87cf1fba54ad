// The music package loader against hand-made archives, honest and crafted.
#include "platform/desktop/zip_music_package.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/zip_writer.hpp"

namespace tinfold::platform {
namespace {

using testsupport::MakeZip;
using testsupport::TextBytes;
using testsupport::ZipEntry;

// Built during dynamic initialisation from a path macro the build must define; it is read only
// once the tests run, when it is ready.
const std::string Music = std::string(TINFOLD_ASSETS_DIR) + "/music/";

// Both files are read again for each instance, so a test can alter or cut its copy without
// touching another test's data.
struct Tracks {
  Bytes Garden = testsupport::ReadFileBytes(Music + "morning_garden.ogg");
  Bytes Water = testsupport::ReadFileBytes(Music + "still_water.ogg");
};

Result<std::vector<MusicTrackData>> Read(const Bytes& package) {
  return ZipMusicPackageReader().Read(package, CancellationToken());
}

TEST(ZipMusicPackage, ReadsEveryTrackInTheArchivesOrder) {
  Tracks t;
  // Two empty byte vectors would compare equal, so the recording must hold real data before the
  // comparisons below mean anything.
  ASSERT_GT(t.Garden.size(), 1000u);
  // Three entries give two tracks, because the folder entry "tracks/" is passed over. Sorting by
  // name would put "tracks/garden.ogg" first, so this input tells archive order from name order.
  auto tracks = Read(
      MakeZip({{"water.ogg", t.Water, true}, {"tracks/", {}}, {"tracks/garden.ogg", t.Garden}}));
  ASSERT_TRUE(tracks) << tracks.error().Message;
  ASSERT_EQ(tracks->size(), 2u);
  EXPECT_EQ((*tracks)[0].Name, "water.ogg");
  EXPECT_EQ((*tracks)[0].Ogg, t.Water);
  EXPECT_NEAR((*tracks)[0].Seconds, 206.0, 0.1);  // what ogginfo reports
  EXPECT_EQ((*tracks)[1].Name, "tracks/garden.ogg");
  EXPECT_EQ((*tracks)[1].Ogg, t.Garden);
}

TEST(ZipMusicPackage, RefusesWhatIsNotAnHonestPackageOfTracks) {
  Tracks t;
  Bytes whole = MakeZip({{"garden.ogg", t.Garden}});
  // A zip keeps its central directory at the end, so the first half has entry data but no index.
  Bytes half(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  Bytes notVorbis = t.Garden;
  // The first Ogg page has a 27-byte header and a one-byte segment table, so the packet starts at
  // 28 with its type byte and the codec name at 29.
  notVorbis[28 + 1] = 'V';  // "\x01Vorbis": an Ogg stream of another codec
  std::vector<ZipEntry> crowd(ZipMusicPackageReader::MaxEntries + 1,
                              ZipEntry{"a.ogg", TextBytes("x")});
  // Every entry gets its own name, 0.ogg, 1.ogg and so on, so none is a duplicate.
  for (std::size_t i = 0; i < crowd.size(); ++i) crowd[i].Name = std::to_string(i) + ".ogg";
  ZipEntry bomb{"bomb.ogg", Bytes(16 << 20, 0), true, 4096};

  const struct {
    const char* What;
    Bytes Package;
  } cases[] = {
      {"not a zip", TextBytes("just some text")},
      {"an empty archive", MakeZip({})},
      {"an archive cut short", half},
      {"an entry that is not audio",
       MakeZip({{"garden.ogg", t.Garden}, {"notes.txt", TextBytes("hi")}})},
      {"an Ogg stream that is not Vorbis", MakeZip({{"other.ogg", notVorbis}})},
      {"a name above the archive", MakeZip({{"../up.ogg", t.Garden}})},
      {"an absolute name", MakeZip({{"/etc/up.ogg", t.Garden}})},
      {"data outside the archive", MakeZip({{"far.ogg", t.Garden, false, {}, 1u << 30}})},
      {"an absurd size", MakeZip({{"huge.ogg", t.Garden, true, 0xfff00000u}})},
      {"a zip bomb", MakeZip({bomb})},
      {"too many entries", MakeZip(crowd)},
  };
  for (const auto& c : cases) {
    // The label in What is printed on failure, and EXPECT lets the remaining cases run.
    auto tracks = Read(c.Package);
    EXPECT_FALSE(tracks) << c.What;
  }
}

TEST(ZipMusicPackage, StopsWhenCancelled) {
  Tracks t;
  CancellationSource cancel;
  // Cancelled before the read starts. The garden track is accepted in the first test, so the token
  // is what makes this read fail.
  cancel.Cancel();
  EXPECT_FALSE(ZipMusicPackageReader().Read(MakeZip({{"garden.ogg", t.Garden}}), cancel.Token()));
}

TEST(OggVorbis, LengthComesFromTheLastPage) {
  Tracks t;
  auto seconds = OggVorbisSeconds(t.Garden);
  ASSERT_TRUE(seconds) << seconds.error().Message;
  EXPECT_NEAR(*seconds, 179.3, 0.1);
  // The identification header alone has no audio.
  Bytes head(t.Garden.begin(), t.Garden.begin() + 58);
  // The 58 bytes are one complete page: 28 of header and segment table, then the 30-byte
  // identification packet. The cut is therefore at a page boundary, not inside a page.
  EXPECT_FALSE(OggVorbisSeconds(head));
  EXPECT_FALSE(OggVorbisSeconds(TextBytes("OggS")));
}

}  // namespace
}  // namespace tinfold::platform
