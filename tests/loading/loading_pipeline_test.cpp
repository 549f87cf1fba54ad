/*
 * Runs LoadingPipeline from start to hand-over on a harness that supplies the data folder, the
 * packaged files, the preferences and a scheduler stepped by hand. A test packages a catalogue
 * with its container, puts any earlier records in the data folder, then builds a Start, runs it
 * and compares status texts, files, preferences and records. The harness outlives a Start, so
 * starts made one after another share its files and preferences while each has its own services,
 * listener and counters. Two tests call FitThumbnail and LookOf directly, without a start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "codec/png_decoder.hpp"
#include "loading/loading_pipeline.hpp"
#include "picture/lz4_block.hpp"
#include "picture/math_helper.hpp"
#include "picture/progress_file.hpp"
#include "records/thumbnail_maker.hpp"
#include "support/content_harness.hpp"

namespace tinfold::content {
namespace {

using testing::ContainerBytes;
using testing::ContentHarness;
using testing::LogCapture;
using testing::MakePicture;
using testing::RecordBytes;

// Counts what changes the data folder, so a start that should touch nothing can prove it.
class CountingFileSystem final : public platform::FileSystem {
 public:
  explicit CountingFileSystem(platform::FileSystem& inner) : inner(inner) {}
  // Calls that write, append or delete, counted as they are made and whatever their result.
  // Creating a folder is left out.
  int Changes = 0;
  // Paths in the order the writes were asked for. Writes made through WriteAll are not listed
  // here, only those the pipeline marks as cache.
  std::vector<std::string> CacheWrites;
  int Syncs = 0;
  bool FailSync = false;
  // Called inside SyncCache before its result is passed on, so a test sees files and preferences
  // as they are before the pipeline learns that the sync is over.
  std::function<void()> OnSync;

  void ReadAll(const std::string& p, std::function<void(Result<platform::Bytes>)> d) override {
    inner.ReadAll(p, std::move(d));
  }
  void ReadRange(const std::string& p, std::uint64_t o, std::uint64_t l,
                 std::function<void(Result<platform::Bytes>)> d) override {
    inner.ReadRange(p, o, l, std::move(d));
  }
  void WriteAll(const std::string& p, platform::Bytes b,
                std::function<void(Result<void>)> d) override {
    ++Changes;
    inner.WriteAll(p, std::move(b), std::move(d));
  }
  // Goes to the inner WriteAll, so the data folder gets the bytes like those of an ordinary write;
  // the difference between the two kinds is kept only in CacheWrites.
  void WriteCache(const std::string& p, platform::Bytes b,
                  std::function<void(Result<void>)> d) override {
    ++Changes;
    CacheWrites.push_back(p);
    inner.WriteAll(p, std::move(b), std::move(d));
  }
  // Never reaches the inner file system: the answer is made here from FailSync and given before
  // the call returns.
  void SyncCache(std::function<void(Result<void>)> d) override {
    ++Syncs;
    if (OnSync) OnSync();
    d(FailSync ? Result<void>(Fail("the disk is gone")) : Result<void>{});
  }
  void Append(const std::string& p, platform::Bytes b,
              std::function<void(Result<void>)> d) override {
    ++Changes;
    inner.Append(p, std::move(b), std::move(d));
  }
  void Delete(const std::string& p, std::function<void(Result<void>)> d) override {
    ++Changes;
    inner.Delete(p, std::move(d));
  }
  // Not counted, so a start that asks for its folders again can still end with Changes at 0.
  void CreateFolder(const std::string& p, std::function<void(Result<void>)> d) override {
    inner.CreateFolder(p, std::move(d));
  }
  void ListFolder(const std::string& p,
                  std::function<void(Result<std::vector<std::string>>)> d) override {
    inner.ListFolder(p, std::move(d));
  }
  void DeleteFolder(const std::string& p, std::function<void(Result<void>)> d) override {
    ++Changes;
    inner.DeleteFolder(p, std::move(d));
  }
  void Exists(const std::string& p, std::function<void(bool)> d) override {
    inner.Exists(p, std::move(d));
  }

 private:
  platform::FileSystem& inner;
};

// Records what the pipeline reports. The scheduler must be set before the first "Done", because
// Status reads the frame count through it; the constructor of Start sees to that.
struct Listener final : LoadingListener {
  std::vector<std::pair<float, std::string>> statuses;
  std::vector<std::string> failures;
  std::function<void(const std::string&)> onStatus;
  // Frame numbers of the "Done" status and of the hand-over, -1 until each has happened.
  long long doneFrame = -1, handOverFrame = -1;
  platform::ManualScheduler* scheduler = nullptr;
  bool done = false;

  void Status(float percent, const std::string& status) override {
    statuses.emplace_back(percent, status);
    if (status == "Done") doneFrame = scheduler->FrameCount();
    // Called last, so the text is already in statuses when the callback cancels the pipeline.
    if (onStatus) onStatus(status);
  }
  void Failed(const std::string& message) override { failures.push_back(message); }
  void LoadDone() override {
    done = true;
    handOverFrame = scheduler->FrameCount();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& s : statuses) texts.push_back(s.second);
    return texts;
  }
};

// One start of the game on the harness's data folder and preferences.
struct Start {
  explicit Start(ContentHarness& h)
      : h(h), counting(h.fs), files(counting, h.web, testing::PackagedUrl) {
    listener.scheduler = &h.scheduler;
  }
  // Runs until the hand-over (or nothing more happens); false when it did not hand over.
  bool Run(int width = 1080, int height = 1920) {
    pipeline.Start(width, height);
    // A start can end in two ways: LoadDone sets done, or the pipeline reports that it has
    // stopped. Waiting for either lets a cancelled start end here as well, and the return value
    // then tells the two apart.
    EXPECT_TRUE(h.Pump([&] { return listener.done || pipeline.Stopped(); }));
    return listener.done;
  }

  ContentHarness& h;
  // Wraps the harness's file system, and files is built on this wrapper, so what the services do
  // through files passes the counters. The members are built in the order they stand here, so it
  // has to come before files.
  CountingFileSystem counting;
  FileHelpers files;
  GameService game{files};
  PlayerService player{h.prefs, h.clock};
  DisplayService display;
  Listener listener;
  // Declared last because its initialiser uses the members above. It is also destroyed first,
  // while they still exist.
  LoadingPipeline pipeline{
      LoadingContext{game, player, display, files, h.prefs, h.clock, h.runner, h.scheduler},
      listener};
};

struct Entry {
  std::string Name;
  picture::PaintData Picture;
  bool IsBig = false;
};

// Names and pictures are added in one loop, so the picture at position i in the container belongs
// to the i-th name of the catalogue. Calling it again with another checksum packages a new
// edition, which makes the next start unpack again.
void PackageCatalogue(ContentHarness& h, const std::vector<Entry>& entries,
                      const std::string& checksum = "c1") {
  GameData data;
  data.Checksum = checksum;
  data.Categories = {"all"};
  std::vector<picture::PaintData> pictures;
  for (const auto& e : entries) {
    data.CategoriesPictures["all"].push_back(e.Name);
    // The last two values are half the width and height: 4 and 3 for a picture of 8 by 6.
    data.Pictures.Set(e.Name, Picture{e.Picture.Width, e.Picture.Height, 3, 1, e.IsBig,
                                      e.Picture.Width / 2, e.Picture.Height / 2});
    pictures.push_back(e.Picture);
  }
  h.Package("gamedata.json", data.ToJson());
  h.Package("gamedata.bytes", ContainerBytes(pictures));
}

// Gives an empty image when the file is absent or cannot be decoded, so the caller's check of the
// size fails and not the helper.
imageutil::RgbImage Png(ContentHarness& h, const std::string& path) {
  auto it = h.fs.Files().find(path);
  if (it == h.fs.Files().end()) return {};
  auto image = codec::DecodePng(it->second);
  return image ? *image : imageutil::RgbImage{};
}

// Pixels that are grey (R = G = B); the test palette has none.
std::size_t GreyPixels(const imageutil::RgbImage& image) {
  std::size_t grey = 0;
  for (std::size_t i = 0; i + 2 < image.Pixels.size(); i += 3) {
    // Adds 1 when all three channels agree: 90, 90, 90 counts, 90, 90, 91 does not.
    grey += image.Pixels[i] == image.Pixels[i + 1] && image.Pixels[i + 1] == image.Pixels[i + 2];
  }
  return grey;
}

// Builds one member of the "Pictures" object without the outer braces; callers join several with
// commas. The first day of year 1 is the date of a picture not started or not finished. The size
// is a number of cells, so a picture of 8 by 6 needs 48 to match its catalogue entry.
std::string SaveJson(const std::string& name, int size, bool started, bool finished) {
  std::string start = started ? "2021-05-01T10:00:00+00:00" : "0001-01-01T00:00:00";
  std::string end = finished ? "2021-05-02T10:00:00+00:00" : "0001-01-01T00:00:00";
  return "\"" + name + "\":{\"Size\":" + std::to_string(size) + ",\"Time\":5,\"Start\":\"" + start +
         "\",\"End\":\"" + end + "\"}";
}

// A progress file in the current format with the first `painted` cells marked 255 and the rest 0.
// `painted` must not exceed `cells`, as the loop writes by index.
platform::Bytes Marks(std::size_t cells, std::size_t painted) {
  std::vector<std::uint8_t> process(cells, 0);
  for (std::size_t i = 0; i < painted; ++i) process[i] = 255;
  return *picture::ProgressFile::Encode(process);
}

TEST(LoadingPipeline, FirstStartUnpacksEverythingAndASecondStartTouchesNothing) {
  ContentHarness h;
  PackageCatalogue(h, {{"p1", MakePicture(8, 6)}, {"p2", MakePicture(6, 8), true}});
  {
    Start first(h);
    ASSERT_TRUE(first.Run());
    EXPECT_EQ(first.listener.Texts(),
              (std::vector<std::string>{"Check files ...", "Cleanup ...", "Loading ...",
                                        "Decompressing ...", "Decompressing 1/2",
                                        "Decompressing 2/2", "Done"}));
    const auto& s = first.listener.statuses;
    // Entries 4 and 5 are "Decompressing 1/2" and "2/2". Their values fit 0.2 + 0.8 * (n - 1) / 2,
    // which gives 0.2 and 0.6: the text names the picture being begun, the bar shows those already
    // behind it.
    EXPECT_FLOAT_EQ(s[0].first, 0.06f);
    EXPECT_FLOAT_EQ(s[4].first, 0.2f);
    EXPECT_FLOAT_EQ(s[5].first, 0.6f);
    EXPECT_FLOAT_EQ(s.back().first, 1.0f);
    // Status and LoadDone read the same frame counter, so the difference is the number of frames
    // between "Done" and the hand-over.
    EXPECT_EQ(first.listener.handOverFrame - first.listener.doneFrame, 8);
    EXPECT_TRUE(first.pipeline.Unpacked());
  }
  // The whole picture at one pixel a cell: the lobby draws it at whole pixels a cell.
  auto p1 = Png(h, "thumbnails/p1.png");
  EXPECT_EQ(p1.Width, 8);
  EXPECT_EQ(p1.Height, 6);
  EXPECT_EQ(GreyPixels(p1), p1.Pixels.size() / 3);  // not started: all grey
  EXPECT_EQ(Png(h, "thumbnails/p2.png").Height, 8);
  EXPECT_EQ(h.fs.Files().at("gamedata.bytes"),
            ContainerBytes({MakePicture(8, 6), MakePicture(6, 8)}));
  // "dcs" keeps the checksum of the unpacked catalogue and "scs" the screen it was unpacked for.
  // The later starts in this test depend on both: with the same values nothing is unpacked, with
  // another screen everything is.
  EXPECT_EQ(h.prefs.GetString("dcs", ""), "c1");
  EXPECT_EQ(h.prefs.GetString("scs", ""), "(1080, 1920)");
  // The save record is written even though no picture has been started.
  EXPECT_EQ(h.Text("gamesave.json"), R"({"Pictures":{}})");
  for (const char* folder : {"thumbnails", "process", "shared", "import"}) {
    EXPECT_TRUE(h.fs.Folders().contains(folder)) << folder;
  }

  auto before = h.fs.Files();
  Start second(h);
  ASSERT_TRUE(second.Run());
  EXPECT_EQ(second.listener.Texts(), (std::vector<std::string>{"Check files ...", "Done"}));
  // Counts calls and not differences, so it also catches a file rewritten with the same bytes,
  // which the comparison of contents below would let pass.
  EXPECT_EQ(second.counting.Changes, 0);
  EXPECT_EQ(h.fs.Files(), before);
  EXPECT_FALSE(second.pipeline.Unpacked());

  // Another screen: everything again, with the wide thumbnails' bound.
  Start wide(h);
  ASSERT_TRUE(wide.Run(1920, 1080));
  EXPECT_TRUE(wide.pipeline.Unpacked());
  EXPECT_EQ(Png(h, "thumbnails/p2.png").Width, 6);
  EXPECT_EQ(h.prefs.GetString("scs", ""), "(1920, 1080)");
}

// A thumbnail holds the whole picture: one pixel a cell while it fits the bound, else
// scaled down to fit it, never cut.
TEST(Thumbnails, HoldTheWholePictureWithinTheirBound) {
  struct Case {
    int W, H;
    int OutW, OutH;
  };
  // The smaller of the two scale factors applies to both sides. For 1000x500 they are 580/1000 =
  // 0.58 and 380/500 = 0.76, so 0.58 gives 580x290. For 200x800 the height decides: 380/800 =
  // 0.475 makes the width 95. For 3000x2 the height would come to about 0.39, and it is held at 1.
  const Case cases[] = {
      {8, 6, 8, 6},           // small: as it is
      {580, 380, 580, 380},   // exactly the bound
      {1000, 500, 580, 290},  // wider than the bound
      {200, 800, 95, 380},    // taller
      {3000, 2, 580, 1},      // a sliver keeps a row
  };
  for (const auto& c : cases) {
    imageutil::RgbImage image{
        c.W, c.H, std::vector<std::uint8_t>(static_cast<std::size_t>(c.W * c.H) * 3, 200)};
    const auto out = FitThumbnail(std::move(image), {580, 380});
    EXPECT_EQ(out.Width, c.OutW) << c.W << "x" << c.H;
    EXPECT_EQ(out.Height, c.OutH) << c.W << "x" << c.H;
    // Three bytes a pixel: the buffer has to shrink along with the stated size.
    EXPECT_EQ(out.Pixels.size(), static_cast<std::size_t>(c.OutW * c.OutH) * 3);
  }
}

// Thumbnails and the container copy are a cache: written without a sync each and made
// durable by one sync before the unpack counts as done. Unpainted thumbnails are grey PNGs.
TEST(LoadingPipeline, TheUnpackWritesACacheSyncedOnceBeforeItCountsAsDone) {
  ContentHarness h;
  PackageCatalogue(h, {{"p1", MakePicture(8, 6)}, {"p2", MakePicture(8, 6)}});
  // p2 is started and has 20 of its 48 cells painted, p1 has no record. The pair covers both kinds
  // of PNG checked below.
  h.Put("gamesave.json", "{\"Pictures\":{" + SaveJson("p2", 48, true, false) + "}}");
  h.Put("process/p2.bytes", Marks(48, 20));
  {
    Start first(h);
    std::vector<std::string> writtenAtSync;
    first.counting.OnSync = [&] {
      // Copied at the moment of the sync, so a cache file written only afterwards would be missing
      // from the list and fail the comparison.
      writtenAtSync = first.counting.CacheWrites;
      // An empty value, not "unset", means that the key has been written: the pipeline clears it
      // before the unpack. A start that breaks off midway therefore leaves no checksum that
      // matches, and the next one unpacks again.
      EXPECT_EQ(h.prefs.GetString("dcs", "unset"), "");  // not done yet
    };
    ASSERT_TRUE(first.Run());
    // Sorted because the test does not depend on the order in which the files are written.
    std::sort(writtenAtSync.begin(), writtenAtSync.end());
    EXPECT_EQ(writtenAtSync, (std::vector<std::string>{"gamedata.bytes", "thumbnails/p1.png",
                                                       "thumbnails/p2.png"}));
    EXPECT_EQ(first.counting.Syncs, 1);
    EXPECT_EQ(h.prefs.GetString("dcs", ""), "c1");
  }
  // PNG colour type (byte 25): grey for the unpainted picture, RGB for the started one.
  EXPECT_EQ(h.fs.Files().at("thumbnails/p1.png")[25], 0);
  EXPECT_EQ(h.fs.Files().at("thumbnails/p2.png")[25], 2);
  const auto grey = Png(h, "thumbnails/p1.png");
  EXPECT_EQ(grey.Width, 8);
  EXPECT_EQ(GreyPixels(grey), grey.Pixels.size() / 3);

  // A failed sync leaves the unpack to be done again.
  PackageCatalogue(h, {{"p1", MakePicture(8, 6)}}, "c2");
  Start failing(h);
  failing.counting.FailSync = true;
  // A failed sync counts as a failed step but does not keep the player from the lobby.
  ASSERT_TRUE(failing.Run());
  EXPECT_EQ(failing.pipeline.FailedSteps(), 1);
  // Neither "c2" nor the "c1" of the first start: the cleared value stays, so the next start finds
  // no match.
  EXPECT_EQ(h.prefs.GetString("dcs", ""), "");
}

// How a thumbnail is drawn from the picture's save record: a catalogue picture shows its
// progress only once it has been started; an imported one always has been.
TEST(LoadingPipeline, ThumbnailsShowProgressOnlyForStartedPictures) {
  const DateTime day = *ParseIsoDate("2021-05-01T10:00:00+00:00", {});
  auto save = [&](bool started, bool finished) {
    return PictureSave{48, 5, started ? day : DateTime::Unset(),
                       finished ? day : DateTime::Unset()};
  };
  struct Case {
    const char* Name;
    std::optional<PictureSave> Save;
    bool Imported;
    ThumbnailLook Look;
  };
  // Without a record the look is grey, imported or not. With one, a catalogue picture without a
  // start date stays grey even if an end date is set, while an imported picture passes as started.
  // After that the end date decides between colour and progress.
  const Case cases[] = {
      {"no record", std::nullopt, false, ThumbnailLook::Grey},
      {"start unset", save(false, false), false, ThumbnailLook::Grey},
      {"start unset, end set", save(false, true), false, ThumbnailLook::Grey},
      {"started", save(true, false), false, ThumbnailLook::Progress},
      {"finished", save(true, true), false, ThumbnailLook::Colour},
      {"imported, no record", std::nullopt, true, ThumbnailLook::Grey},
      {"imported, start unset", save(false, false), true, ThumbnailLook::Progress},
      {"imported, end set", save(false, true), true, ThumbnailLook::Colour},
  };
  for (const auto& c : cases) {
    // A missing record is passed as a null pointer, otherwise the pointer goes to the value inside
    // the optional.
    EXPECT_EQ(LookOf(c.Save ? &*c.Save : nullptr, c.Imported), c.Look) << c.Name;
  }
}

TEST(LoadingPipeline, CleanupKeepsTheRecordsAndFilesInStep) {
  ContentHarness h;
  PackageCatalogue(
      h,
      {{"done", MakePicture(8, 6)}, {"resized", MakePicture(8, 6)}, {"half", MakePicture(8, 6)}});
  // Each record stands for one case. "done" is finished, "half" is under way, "resized" was saved
  // with 40 cells while the catalogue's 8 by 6 picture has 48, and "gone" is not in the catalogue
  // at all.
  h.Put("gamesave.json", "{\"Pictures\":{" + SaveJson("done", 48, true, true) + "," +
                             SaveJson("resized", 40, true, false) + "," +
                             SaveJson("half", 48, true, false) + "," +
                             SaveJson("gone", 48, true, false) + "}}");
  h.Put(
      "importsave.json",
      R"({"Pictures":{"ipx_1":{"Width":4,"Height":4,"Level":-1},"ipx_2":{"Width":4,"Height":4}}})");
  h.fs.CreateFolder("import", [](Result<void>) {});
  h.fs.CreateFolder("process", [](Result<void>) {});
  h.fs.CreateFolder("thumbnails", [](Result<void>) {});
  h.fs.CreateFolder("history", [](Result<void>) {});
  h.Settle();
  // Import entries and files are checked against each other both ways: ipx_1 has both, ipx_2 has
  // an entry but no picture file, and ipx_9 has a file but no entry.
  h.Put("import/ipx_1.bytes", RecordBytes(MakePicture(4, 4)));
  h.Put("import/ipx_9.bytes", RecordBytes(MakePicture(4, 4)));  // no entry
  // A finished picture keeps its record but loses its progress file. Its thumbnail is drawn in
  // full colour from the record alone.
  h.Put("process/done.bytes", Marks(48, 48));
  h.Put("process/resized.bytes", Marks(40, 3));
  h.Put("process/half.bytes", Marks(48, 24));
  // The 16 marks fit ipx_2's 4 by 4 cells, so this file goes because its picture is missing and
  // not because of its size.
  h.Put("process/ipx_2.bytes", Marks(16, 2));
  h.Put("process/stray.bytes", Marks(16, 2));
  h.Put("process/half.bytes.broken", "kept for the player");
  h.Put("history/half.bytes.broken", "kept for the player");
  h.Put("thumbnails/old.png", "x");

  Start start(h);
  ASSERT_TRUE(start.Run());
  const auto& save = start.game.Save.Pictures;
  EXPECT_TRUE(save.Contains("done"));
  EXPECT_TRUE(save.Contains("half"));
  EXPECT_FALSE(save.Contains("resized"));
  EXPECT_FALSE(save.Contains("gone"));
  EXPECT_TRUE(start.game.Import.Pictures.Contains("ipx_1"));
  EXPECT_FALSE(start.game.Import.Pictures.Contains("ipx_2"));  // its file is gone
  for (const char* gone : {"process/done.bytes", "process/resized.bytes", "process/ipx_2.bytes",
                           "process/stray.bytes", "import/ipx_9.bytes", "thumbnails/old.png"}) {
    EXPECT_FALSE(h.Has(gone)) << gone;
  }
  EXPECT_TRUE(h.Has("process/half.bytes"));
  EXPECT_TRUE(h.Has("process/half.bytes.broken"));
  EXPECT_TRUE(h.Has("history/half.bytes.broken"));
  EXPECT_TRUE(h.Has("import/ipx_1.bytes"));
  EXPECT_EQ(GreyPixels(Png(h, "thumbnails/done.png")), 0u);  // finished: full colour
  auto half = Png(h, "thumbnails/half.png");
  // With 24 of 48 cells painted the thumbnail must hold both kinds of pixel: some grey, but not
  // all.
  auto halfGrey = GreyPixels(half);
  EXPECT_GT(halfGrey, 0u);
  EXPECT_LT(halfGrey, half.Pixels.size() / 3);
  EXPECT_EQ(Png(h, "thumbnails/ipx_1.png").Width, 4);
  EXPECT_EQ(h.Text("gamesave.json").find("resized"), std::string::npos);
  // The import record is the import flow's to write.
  EXPECT_NE(h.Text("importsave.json").find("ipx_2"), std::string::npos);
}

TEST(LoadingPipeline, ReimportCountsEveryImportedPicture) {
  ContentHarness h;
  PackageCatalogue(h, {{"p1", MakePicture(4, 4)}});
  h.Put("importsave.json",
        R"({"Pictures":{"ipx_1":{"Width":4,"Height":4},"ipx_2":{"Width":4,"Height":4},)"
        R"("ipx_3":{"Width":4,"Height":4}}})");
  h.fs.CreateFolder("import", [](Result<void>) {});
  h.Settle();
  for (const char* name : {"import/ipx_1.bytes", "import/ipx_2.bytes", "import/ipx_3.bytes"}) {
    h.Put(name, RecordBytes(MakePicture(4, 4)));
  }
  Start start(h);
  ASSERT_TRUE(start.Run());
  std::vector<std::pair<float, std::string>> reimport;
  for (const auto& s : start.listener.statuses) {
    if (s.second.starts_with("Reimport")) reimport.push_back(s);
  }
  // One opening line and one for each of the three pictures.
  ASSERT_EQ(reimport.size(), 4u);
  EXPECT_EQ(reimport[0], (std::pair<float, std::string>{0.0f, "Reimport ..."}));
  EXPECT_EQ(reimport[1].second, "Reimport 1/3");
  // Here the value counts pictures that are finished: "2/3" goes with two thirds and "3/3" with 1.
  // The decompressing steps differ, as they start from the picture being begun.
  EXPECT_FLOAT_EQ(reimport[2].first, 2.0f / 3.0f);
  EXPECT_EQ(reimport[3], (std::pair<float, std::string>{1.0f, "Reimport 3/3"}));
}

// A progress file as the first version wrote it: a zero byte, the time, the compressed length, the
// unpacked length, then the compressed block. The cells go through PackBools before compression,
// so the second length is that of the packed data and not the number of cells.
platform::Bytes LegacyFile(std::int32_t time, std::size_t cells, std::size_t painted) {
  std::vector<std::uint8_t> process(cells, 0);
  for (std::size_t i = 0; i < painted; ++i) process[i] = 255;
  auto packed = picture::MathHelper::PackBools(process);
  auto block = *picture::CompressBlock(packed);
  picture::BinaryWriter w;
  w.WriteByte(0);
  w.WriteInt32(time);
  w.WriteInt32(static_cast<std::int32_t>(block.size()));
  w.WriteInt32(static_cast<std::int32_t>(packed.size()));
  w.WriteBytes(block);
  return w.TakeBytes();
}

TEST(LoadingPipeline, FirstVersionDataBecomesSaveRecords) {
  ContentHarness h;
  PackageCatalogue(
      h, {{"fin", MakePicture(8, 6)}, {"wip", MakePicture(8, 6)}, {"bad", MakePicture(8, 6)}});
  h.fs.CreateFolder("process", [](Result<void>) {});
  h.Settle();
  h.Put("process/fin.bytes", LegacyFile(300, 48, 48));
  h.Put("process/wip.bytes", LegacyFile(77, 48, 10));
  // Made for 16 cells while the catalogue picture has 48, so the marks cannot belong to it.
  h.Put("process/bad.bytes", LegacyFile(1, 16, 3));  // outside the tolerance
  // Month first: the end date 05/02/2021 becomes 2021-05-02 in the record, with the time read as
  // UTC.
  h.prefs.SetString("fin_start_date", "05/01/2021 09:00:00");
  h.prefs.SetString("fin_end_date", "05/02/2021 18:30:00");
  h.prefs.SetString("wip_start_date", "05/01/2021 09:00:00");
  h.prefs.SetString("bad_start_date", "05/01/2021 09:00:00");

  Start start(h);
  ASSERT_TRUE(start.Run());
  const auto& save = start.game.Save.Pictures;
  ASSERT_TRUE(save.Contains("fin"));
  EXPECT_TRUE(save.Find("fin")->End.IsSet());
  EXPECT_EQ(FormatIsoDate(save.Find("fin")->End), "2021-05-02T18:30:00+00:00");
  EXPECT_FALSE(h.Has("process/fin.bytes"));
  ASSERT_TRUE(save.Contains("wip"));
  EXPECT_EQ(save.Find("wip")->Time, 77);
  EXPECT_EQ(save.Find("wip")->Size, 48);
  EXPECT_FALSE(save.Find("wip")->End.IsSet());
  // The file has been rewritten in the current format, as it now decodes for 48 cells. Ten were
  // painted, so index 9 is the last marked cell and index 10 the first empty one.
  auto marks = picture::ProgressFile::Decode(h.fs.Files().at("process/wip.bytes"), 48);
  ASSERT_TRUE(marks);
  EXPECT_EQ((*marks)[9], 255);
  EXPECT_EQ((*marks)[10], 0);
  // Data that does not fit leaves nothing behind: no record, no file and, below, no date in the
  // preferences.
  EXPECT_FALSE(save.Contains("bad"));
  EXPECT_FALSE(h.Has("process/bad.bytes"));
  for (const char* key : {"fin_start_date", "fin_end_date", "wip_start_date", "bad_start_date"}) {
    EXPECT_FALSE(h.prefs.Has(key)) << key;
  }
  EXPECT_NE(h.Text("gamesave.json").find("\"wip\":{\"Size\":48,\"Time\":77"), std::string::npos);
}

TEST(LoadingPipeline, ABrokenCatalogueIsReportedAndTouchesNoFile) {
  ContentHarness h;
  LogCapture log;
  // Cut off in the middle of an object, so it cannot be parsed.
  h.Package("gamedata.json", R"({"Checksum":"c2","Pictures":{"p1":)");
  h.Put("gamesave.json", "{\"Pictures\":{" + SaveJson("p1", 48, true, false) + "}}");
  h.Put("process/p1.bytes", Marks(48, 3));
  // Set beforehand so that the test can tell an untouched key from a cleared one.
  h.prefs.SetString("dcs", "c1");
  auto before = h.fs.Files();
  Start start(h);
  ASSERT_TRUE(start.Run());
  ASSERT_EQ(start.listener.failures.size(), 1u);
  EXPECT_NE(start.listener.failures[0].find("gamedata.json is broken"), std::string::npos);
  // No "Cleanup ..." among the texts. Cleanup drops records and progress of pictures the catalogue
  // does not name, so running it without a readable catalogue would cost the player p1.
  EXPECT_EQ(start.listener.Texts(), (std::vector<std::string>{"Check files ...", "Done"}));
  EXPECT_EQ(start.counting.Changes, 0);
  EXPECT_EQ(h.fs.Files(), before);
  EXPECT_EQ(h.prefs.GetString("dcs", ""), "c1");
  EXPECT_TRUE(log.Contains("nothing is unpacked"));
}

TEST(LoadingPipeline, AContainerShorterThanItsOffsetsStillReachesTheLobby) {
  ContentHarness h;
  LogCapture log;
  PackageCatalogue(h, {{"p1", MakePicture(8, 6)}, {"p2", MakePicture(8, 6)}});
  auto container = ContainerBytes({MakePicture(8, 6), MakePicture(8, 6)});
  // The missing five bytes come off the end, where the last picture lies: p2 cannot be read while
  // p1 is still whole.
  container.resize(container.size() - 5);
  h.Package("gamedata.bytes", container);
  Start start(h);
  ASSERT_TRUE(start.Run());
  EXPECT_TRUE(h.Has("thumbnails/p1.png"));
  EXPECT_FALSE(h.Has("thumbnails/p2.png"));
  EXPECT_TRUE(log.Contains("no thumbnail for 'p2'"));
  // Without a good copy the broken package is the best there is, and is copied.
  EXPECT_TRUE(log.Contains("the packaged container is broken"));
  EXPECT_EQ(h.fs.Files().at("gamedata.bytes"), container);
  EXPECT_EQ(start.pipeline.FailedSteps(), 2);
  // The default "absent" would come back had the key never been written; the empty string shows
  // that it was cleared and then not filled in.
  EXPECT_EQ(h.prefs.GetString("dcs", "absent"), "");  // the next start tries again
}

// The pictures are read from the copy: every start checks it, not only an unpack.
TEST(LoadingPipeline, ABrokenContainerCopyIsRepairedFromThePackageAtTheNextStart) {
  ContentHarness h;
  PackageCatalogue(h, {{"p1", MakePicture(8, 6)}, {"p2", MakePicture(6, 8)}});
  ASSERT_TRUE(Start(h).Run());
  const auto good = h.fs.Files().at("gamedata.bytes");
  // One copy lacks its last three bytes, the other has only its first two. The start in each round
  // repairs the file, so the next round begins from a good copy.
  for (std::size_t cut : {good.size() - 3, std::size_t{2}}) {
    h.Put("gamedata.bytes", platform::Bytes(good.begin(), good.begin() + cut));
    LogCapture log;
    Start again(h);
    ASSERT_TRUE(again.Run());
    // Checksum and screen still match, so the repair happens without an unpack.
    EXPECT_FALSE(again.pipeline.Unpacked());
    EXPECT_EQ(h.fs.Files().at("gamedata.bytes"), good) << cut;
    EXPECT_TRUE(log.Contains("the container copy is broken")) << cut;
  }
  // A copy that is missing altogether is restored in the same way.
  h.fs.Files().erase("gamedata.bytes");
  ASSERT_TRUE(Start(h).Run());
  EXPECT_EQ(h.fs.Files().at("gamedata.bytes"), good);
}

TEST(LoadingPipeline, ABrokenPackageNeverReplacesAGoodCopy) {
  ContentHarness h;
  PackageCatalogue(h, {{"p1", MakePicture(8, 6)}, {"p2", MakePicture(6, 8)}});
  ASSERT_TRUE(Start(h).Run());
  const auto good = h.fs.Files().at("gamedata.bytes");
  // A new edition is packaged, but its container is damaged.
  PackageCatalogue(h, {{"p1", MakePicture(8, 6)}, {"p2", MakePicture(6, 8)}}, "c2");
  auto damaged = good;
  damaged[damaged.size() - 4] ^= 0xFF;
  damaged.resize(damaged.size() - 2);
  // Has to follow PackageCatalogue, which packages an intact container of its own.
  h.Package("gamedata.bytes", damaged);
  LogCapture log;
  Start update(h);
  ASSERT_TRUE(update.Run());
  EXPECT_TRUE(update.pipeline.Unpacked());
  EXPECT_EQ(h.fs.Files().at("gamedata.bytes"), good);
  EXPECT_TRUE(log.Contains("the packaged container is broken"));
  EXPECT_TRUE(h.Has("thumbnails/p2.png"));
}

TEST(LoadingPipeline, ABrokenImportRecordIsRebuiltFromThePictures) {
  ContentHarness h;
  LogCapture log;
  PackageCatalogue(h, {{"p1", MakePicture(4, 4)}});
  h.Put("importsave.json", R"({"Pictures":{"ipx_1":{"Wid)");
  h.fs.CreateFolder("import", [](Result<void>) {});
  h.fs.CreateFolder("process", [](Result<void>) {});
  h.Settle();
  h.Put("import/ipx_10.bytes", RecordBytes(MakePicture(6, 4, 2)));
  h.Put("import/ipx_2.bytes", RecordBytes(MakePicture(5, 3)));
  h.Put("import/ipx_3.bytes", "not a picture");
  // 15 marks for the 5 by 3 cells of ipx_2. The file survives only if the rebuilt record names
  // that picture before stray progress is cleaned up.
  h.Put("process/ipx_2.bytes", Marks(15, 4));
  Start start(h);
  ASSERT_TRUE(start.Run());
  const auto& imports = start.game.Import.Pictures;
  ASSERT_EQ(imports.Size(), 2u);
  // Ordered by the number in the name. Sorted as text, "ipx_10" would come before "ipx_2".
  EXPECT_EQ(imports.At(0).first, "ipx_2");
  EXPECT_EQ(imports.At(1).first, "ipx_10");
  // Width, height and the third value come from the picture file; the last two are half of 6 and
  // 4.
  EXPECT_EQ(imports.At(1).second, (Picture{6, 4, 2, -1, false, 3, 2}));
  EXPECT_TRUE(h.Has("import/ipx_10.bytes"));
  EXPECT_TRUE(h.Has("import/ipx_3.bytes"));  // not a picture, but perhaps of use to someone
  EXPECT_TRUE(h.Has("process/ipx_2.bytes"));
  EXPECT_TRUE(h.Has("thumbnails/ipx_10.png"));
  // The unreadable record is kept under another name with its text unchanged, and the rebuilt one
  // takes its place.
  EXPECT_EQ(h.Text("importsave.json.broken"), R"({"Pictures":{"ipx_1":{"Wid)");
  EXPECT_NE(h.Text("importsave.json").find("\"ipx_10\":{\"Width\":6"), std::string::npos);
  EXPECT_TRUE(log.Contains("recovered"));
}

TEST(LoadingPipeline, CancelledStartStopsBeforeTheNextPictureAndDoesNotHandOver) {
  ContentHarness h;
  std::vector<Entry> entries;
  // Forty pictures, so that the cancel comes while most of them have not been begun.
  for (int i = 0; i < 40; ++i) entries.push_back({"p" + std::to_string(i), MakePicture(4, 4)});
  PackageCatalogue(h, entries);
  Start start(h);
  // Cancels from inside the pipeline's own status call, at the first picture.
  start.listener.onStatus = [&](const std::string& status) {
    if (status == "Decompressing 1/40") start.pipeline.Cancel();
  };
  EXPECT_FALSE(start.Run());
  // Gives work still under way the time to end, so a late hand-over or status would show in the
  // checks below.
  h.Settle();
  EXPECT_FALSE(start.listener.done);
  EXPECT_TRUE(start.pipeline.Stopped());
  EXPECT_EQ(start.listener.Texts().back(), "Decompressing 1/40");
  // Only the pictures already in work when it was cancelled got that far.
  std::size_t thumbnails = 0;
  for (const auto& e : entries) thumbnails += h.Has("thumbnails/" + e.Name + ".png");
  EXPECT_GE(thumbnails, 1u);
  // At most the pictures in the window when the cancel came, and one more.
  EXPECT_LE(thumbnails, LoadingPipeline::ThumbnailWindow + 1);
  // The unpack cleared the checksum and never filled it in, so the next start does the work again.
  EXPECT_EQ(h.prefs.GetString("dcs", "absent"), "");
}

}  // namespace
}  // namespace tinfold::content
