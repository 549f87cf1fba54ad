// Start-up cost: the full first start (records read, images built, thumbnails cut and
// PNG-encoded, written with the platform's atomic writes) and a second start, against the
// parts measured alone. For peak memory run one size under /usr/bin/time -v, e.g.
//   content_bench --benchmark_filter='FirstStart/1500$'
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "codec/png_encoder.hpp"
#include "loading/loading_pipeline.hpp"
#include "picture/binary_reader.hpp"
#include "picture/binary_writer.hpp"
#include "platform/desktop/posix_file_system.hpp"
#include "platform/headless/fake_web_client.hpp"
#include "platform/headless/temp_data_folder.hpp"
#include "platform/headless/virtual_clock.hpp"
#include "platform/log.hpp"
#include "platform/main_queue.hpp"
#include "platform/manual_scheduler.hpp"
#include "platform/memory_preferences.hpp"
#include "records/catalogue_container.hpp"
#include "records/thumbnail_maker.hpp"

namespace tinfold::content {
namespace {

// Device serves both packaged files under this prefix and gives FileHelpers the same one, so the
// two uses have to stay equal.
constexpr const char* PackagedUrl = "file:///packaged/";

// Reads in binary mode so no byte is translated; a file that cannot be opened gives an empty
// buffer, not an error.
platform::Bytes ReadAsset(const std::string& name) {
  std::ifstream in(std::string(TINFOLD_ASSETS_DIR) + "/" + name, std::ios::binary);
  return platform::Bytes(std::istreambuf_iterator<char>(in), {});
}

// A catalogue in its two packaged files.
struct Catalogue {
  platform::Bytes Json;
  platform::Bytes Container;
  GameData Data;
};

// The static is filled on the first call and then shared, so the files are read and parsed once
// per process and the returned reference stays valid until exit.
const Catalogue& Shipped() {
  static const Catalogue shipped = [] {
    Catalogue c;
    c.Json = ReadAsset("gamedata.json");
    c.Container = ReadAsset("gamedata.bytes");
    c.Data = *GameData::Parse(std::string(c.Json.begin(), c.Json.end()));
    return c;
  }();
  return shipped;
}

// `count` pictures made by cycling through the shipped records under new names.
Catalogue Generated(std::size_t count) {
  const auto& shipped = Shipped();
  std::vector<platform::Bytes> records;
  for (std::size_t i = 0; i < shipped.Data.Pictures.Size(); ++i) {
    // The container opens with a 4-byte count, then one 8-byte offset per picture, so entry i lies
    // at 4 + 8 * i; entry 3 is at byte 28.
    picture::BinaryReader table(shipped.Container, 4 + 8 * i);
    auto offset = static_cast<std::size_t>(*table.ReadInt64());
    std::span<const std::uint8_t> rest(shipped.Container.data() + offset,
                                       shipped.Container.size() - offset);
    // The table gives only where a record starts, so its length is worked out from the record
    // itself, with the rest of the container as the limit.
    auto length = *CatalogueContainer::RecordLength(rest);
    records.emplace_back(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(length));
  }
  Catalogue c;
  // The count is part of the checksum, so generated catalogues of different sizes have different
  // ones.
  c.Data.Checksum = "generated-" + std::to_string(count);
  c.Data.Categories = {"all"};
  picture::BinaryWriter writer;
  writer.WriteInt32(static_cast<std::int32_t>(count));
  // Offsets count from the start of the container, and the first record follows the table
  // directly: with 150 pictures it starts at 4 + 8 * 150 = 1204.
  std::int64_t offset = 4 + 8 * static_cast<std::int64_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    writer.WriteInt64(offset);
    // The cycling index must match the one in the loop that writes the records, or the offsets
    // would point at the wrong bytes. The modulo also needs at least one shipped picture.
    offset += static_cast<std::int64_t>(records[i % records.size()].size());
  }
  for (std::size_t i = 0; i < count; ++i) {
    const auto& source = shipped.Data.Pictures.At(i % records.size());
    // The running number keeps names distinct when a source comes round again: with 100 shipped
    // records, pictures 0 and 100 share one source but end in _0 and _100.
    std::string name = source.first + "_" + std::to_string(i);
    c.Data.Pictures.Set(name, source.second);
    c.Data.CategoriesPictures["all"].push_back(name);
    writer.WriteBytes(records[i % records.size()]);
  }
  c.Container = writer.TakeBytes();
  auto json = c.Data.ToJson();
  c.Json.assign(json.begin(), json.end());
  return c;
}

// The data folder as the game has it, with the time of the one cache sync of each start
// kept apart: it waits for whatever else the machine has left unwritten, not only for the
// thumbnails.
class TimedSync final : public platform::FileSystem {
 public:
  using platform::FileSystem::ReadAll;
  // Keeps only a reference, so the wrapped file system has to outlive this object.
  explicit TimedSync(platform::FileSystem& inner) : inner(inner) {}
  // Added to on each sync and not reset, so it is the figure of a single start only while the
  // device has been started once, as in FirstStart.
  double SyncSeconds = 0;

  // Like the other overrides apart from SyncCache, this passes straight through, so its cost stays
  // within the measured start.
  void ReadAll(const std::string& p, std::function<void(Result<platform::Bytes>)> d) override {
    inner.ReadAll(p, std::move(d));
  }
  void ReadRange(const std::string& p, std::uint64_t o, std::uint64_t l,
                 std::function<void(Result<platform::Bytes>)> d) override {
    inner.ReadRange(p, o, l, std::move(d));
  }
  void WriteAll(const std::string& p, platform::Bytes b,
                std::function<void(Result<void>)> d) override {
    inner.WriteAll(p, std::move(b), std::move(d));
  }
  void WriteCache(const std::string& p, platform::Bytes b,
                  std::function<void(Result<void>)> d) override {
    inner.WriteCache(p, std::move(b), std::move(d));
  }
  void SyncCache(std::function<void(Result<void>)> d) override {
    auto started = std::chrono::steady_clock::now();
    // The callback uses `this`, so the wrapper must live until the sync has reported back. The
    // time runs from the request to that callback, including any wait before it is run.
    inner.SyncCache([this, started, d = std::move(d)](Result<void> r) {
      // Added before `d` is called, because `d` may let the start finish and the total be read.
      SyncSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      d(std::move(r));
    });
  }
  void Append(const std::string& p, platform::Bytes b,
              std::function<void(Result<void>)> d) override {
    inner.Append(p, std::move(b), std::move(d));
  }
  void Delete(const std::string& p, std::function<void(Result<void>)> d) override {
    inner.Delete(p, std::move(d));
  }
  void CreateFolder(const std::string& p, std::function<void(Result<void>)> d) override {
    inner.CreateFolder(p, std::move(d));
  }
  void ListFolder(const std::string& p,
                  std::function<void(Result<std::vector<std::string>>)> d) override {
    inner.ListFolder(p, std::move(d));
  }
  void DeleteFolder(const std::string& p, std::function<void(Result<void>)> d) override {
    inner.DeleteFolder(p, std::move(d));
  }
  void Exists(const std::string& p, std::function<void(bool)> d) override {
    inner.Exists(p, std::move(d));
  }

 private:
  platform::FileSystem& inner;
};

// Drops the progress reports and keeps only the end of loading, which the loop in Device::Start
// polls.
struct NullListener final : LoadingListener {
  void Status(float, const std::string&) override {}
  void LoadDone() override { done = true; }
  bool done = false;
};

// One installation: a real data folder, preferences in memory, the packaged files served.
struct Device {
  explicit Device(const Catalogue& catalogue)
      : fs(folder.Path(), runner), timed(fs), web(runner), files(timed, web, PackagedUrl) {
    web.Serve(
        std::string(PackagedUrl) + "gamedata.json",
        platform::FakeWebClient::Ok(std::string(catalogue.Json.begin(), catalogue.Json.end())));
    web.Serve(std::string(PackagedUrl) + "gamedata.bytes",
              platform::FakeWebClient::Ok(
                  std::string(catalogue.Container.begin(), catalogue.Container.end())));
  }

  // One start, from the loading scene's first frame to the hand-over.
  void Start() {
    // Services and pipeline are new for each start, while folder, preferences and clock belong to
    // the device. That is what makes a second call on the same device a second start.
    GameService game(files);
    PlayerService player(prefs, clock);
    DisplayService display;
    NullListener listener;
    LoadingPipeline pipeline(
        LoadingContext{game, player, display, files, prefs, clock, runner, scheduler}, listener);
    pipeline.Start(1080, 1920);
    // As the loading screen's frame loop does: run what came back, else wait for it, so
    // the main thread takes no core from the workers.
    while (!listener.done) {
      if (runner.Queue().Drain() == 0) {
        // The 2 ms limit brings the loop round to tick the scheduler even when nothing comes back.
        runner.Queue().WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(2));
      }
      // Each turn advances the scheduler by one 60 Hz frame however long it really took, so 60
      // turns are one second of its time.
      scheduler.Tick(1.0 / 60.0);
    }
  }

  // The order of these members matters: each is built after those it is given, and destroyed
  // before them. The folder comes first because `fs` needs its path, then the runner that `fs` and
  // `web` use.
  platform::TempDataFolder folder;
  platform::PooledTaskRunner runner{4};
  platform::PosixFileSystem fs;
  TimedSync timed;
  platform::FakeWebClient web;
  platform::MemoryPreferences prefs;
  platform::VirtualClock clock;
  platform::ManualScheduler scheduler;
  FileHelpers files;
};

// Size 0 means the shipped catalogue. Others are generated once and kept; adding to a std::map
// does not move its entries, so references handed out earlier remain valid.
const Catalogue& BySize(std::int64_t size) {
  static std::map<std::int64_t, Catalogue> made;
  if (size == 0) return Shipped();
  auto it = made.find(size);
  if (it == made.end()) it = made.emplace(size, Generated(static_cast<std::size_t>(size))).first;
  return it->second;
}

void FirstStart(benchmark::State& state) {
  platform::SetLogSink([](platform::LogLevel, const std::string&) {});
  const auto& catalogue = BySize(state.range(0));
  double sync = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new device per iteration means an empty data folder and empty preferences, without which
    // the later iterations would measure a second start. Building it is kept out of the timing.
    auto device = std::make_unique<Device>(catalogue);
    state.ResumeTiming();
    device->Start();
    state.PauseTiming();
    // Has to be read before the device is destroyed on the next line, which also happens with the
    // timing paused.
    sync += device->timed.SyncSeconds;
    device.reset();
    state.ResumeTiming();
  }
  const auto pictures = static_cast<double>(catalogue.Data.Pictures.Size());
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["pictures"] = pictures;
  // A rate divides by the elapsed time and kInvert turns the result over, giving seconds per
  // picture: 1500 pictures over 2 iterations in 6 s are 500 per second, shown as 0.002 s.
  state.counters["per_picture"] = benchmark::Counter(
      pictures * iterations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The one sync's share, per start.
  state.counters["sync_s"] = sync / iterations;
}
// 0: the shipped catalogue.
BENCHMARK(FirstStart)
    ->Arg(0)
    ->Arg(150)
    ->Arg(1500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void SecondStart(benchmark::State& state) {
  platform::SetLogSink([](platform::LogLevel, const std::string&) {});
  Device device(BySize(state.range(0)));
  // This untimed start fills the folder and preferences that the timed ones then find.
  device.Start();
  for (auto _ : state) device.Start();
}
// The up-to-date test only: the three records loaded, then straight to the hand-over.
BENCHMARK(SecondStart)->Arg(0)->Arg(1500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts alone, each over every picture of the shipped catalogue.
std::vector<picture::PaintData> DecodeAll() {
  const auto& shipped = Shipped();
  std::vector<picture::PaintData> all;
  for (std::size_t i = 0; i < shipped.Data.Pictures.Size(); ++i) {
    picture::BinaryReader table(shipped.Container, 4 + 8 * i);
    picture::BinaryReader reader(shipped.Container, static_cast<std::size_t>(*table.ReadInt64()));
    // Records are appended in catalogue order, so index i here is also the index for
    // Pictures.At(i), which the thumbnail code relies on.
    all.push_back(*picture::PaintData::FromBinaryReader(reader));
  }
  return all;
}

void PartRecordDecode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DecodeAll());
}
BENCHMARK(PartRecordDecode)->Unit(benchmark::kMillisecond);

void PartThumbnail(benchmark::State& state) {
  // Decoded before the loop, so that only the making of thumbnails is timed.
  auto all = DecodeAll();
  const auto& pictures = Shipped().Data.Pictures;
  for (auto _ : state) {
    for (std::size_t i = 0; i < all.size(); ++i) {
      benchmark::DoNotOptimize(
          MakeThumbnail(all[i], ThumbnailLook::Grey, pictures.At(i).second, false));
    }
  }
}
BENCHMARK(PartThumbnail)->Unit(benchmark::kMillisecond);

// Input for the encoding and writing parts, which both call it before their timed loops.
std::vector<imageutil::RgbImage> ThumbnailsAll() {
  auto all = DecodeAll();
  const auto& pictures = Shipped().Data.Pictures;
  std::vector<imageutil::RgbImage> thumbnails;
  for (std::size_t i = 0; i < all.size(); ++i) {
    thumbnails.push_back(MakeThumbnail(all[i], ThumbnailLook::Grey, pictures.At(i).second, false));
  }
  return thumbnails;
}

void PartPngEncode(benchmark::State& state) {
  auto thumbnails = ThumbnailsAll();
  for (auto _ : state) {
    for (const auto& t : thumbnails) benchmark::DoNotOptimize(codec::EncodePng(t));
  }
}
BENCHMARK(PartPngEncode)->Unit(benchmark::kMillisecond);

// One write after the other, each awaited, as the pipeline writes them.
void PartWrite(benchmark::State& state) {
  std::vector<platform::Bytes> pngs;
  // Encoding is finished before timing begins. The temporary vector lives until this loop ends, so
  // the raw thumbnails are already freed when the writes are measured.
  for (const auto& t : ThumbnailsAll()) pngs.push_back(*codec::EncodePng(t));
  platform::TempDataFolder folder;
  platform::PooledTaskRunner runner(4);
  platform::PosixFileSystem fs(folder.Path(), runner);
  for (auto _ : state) {
    for (std::size_t i = 0; i < pngs.size(); ++i) {
      bool written = false;
      // The names repeat in every iteration, so from the second one on the writes replace existing
      // files. The callback refers to the local `written`, so the loop below must not be left
      // before it has run.
      fs.WriteAll("t" + std::to_string(i) + ".png", pngs[i], [&](Result<void>) { written = true; });
      while (!written) {
        // Yields where Device::Start sleeps on the queue, so this thread keeps polling and notices
        // a finished write quickly.
        if (runner.Queue().Drain() == 0) std::this_thread::yield();
      }
    }
  }
}
// Real time is needed because the writing is handed to the runner, and the CPU time of this thread
// would not show it.
BENCHMARK(PartWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tinfold::content

BENCHMARK_MAIN();
