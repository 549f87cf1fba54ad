// The shared counters at scale: thousands of simulated devices, each with its own data
// folder, preferences and identity, running the game's own counter code in this process
// against the loopback fake services for a few days of likes, starts and finishes. At
// the end the database must hold exactly what the devices did; the figures are the
// requests and bytes per device per day of each kind.
//
//   counters_sim [--devices N] [--days D] [--pictures P] [--no-snapshot] [--parallel W]
//
// --no-snapshot leaves the content server without a snapshot: every daily read goes to
// the database, as before the snapshot existed.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fake_services.hpp"
#include "platform/desktop/curl_web_client.hpp"
#include "platform/headless/memory_file_system.hpp"
#include "platform/headless/virtual_clock.hpp"
#include "platform/log.hpp"
#include "platform/main_queue.hpp"
#include "platform/memory_preferences.hpp"
#include "records/file_helpers.hpp"
#include "remote/remote_data_service.hpp"

namespace tinfold::content {
namespace {

using Json = nlohmann::json;

enum Kind { SignIn, BatchNumber, CatalogEntry, Patch, SnapshotRead, NodeRead, Other, KindCount };
constexpr std::array<const char*, KindCount> KindNames{
    "sign-in/token", "send: batch number read", "send: catalogue entries",
    "send: PATCH",   "snapshot read",           "node read",
    "other"};

struct Tally {
  std::int64_t requests = 0;
  std::int64_t sent = 0;      // request body and address
  std::int64_t received = 0;  // response body
  std::int64_t notModified = 0;
};

// Counts every request by what it is for; headers other than the address are not counted.
class CountingWebClient final : public platform::WebClient {
 public:
  explicit CountingWebClient(platform::WebClient& inner) : inner(inner) {}
  std::array<Tally, KindCount> tallies{};

  void Send(platform::WebRequest request, std::function<void(platform::WebResult)> done) override {
    Kind kind = Classify(request);
    auto& t = tallies[kind];
    ++t.requests;
    t.sent += static_cast<std::int64_t>(request.Url.size() + request.Body.size());
    inner.Send(std::move(request), [&t, done = std::move(done)](platform::WebResult result) {
      if (result) {
        t.received += static_cast<std::int64_t>(result->Body.size());
        if (result->Status == 304) ++t.notModified;
      } else {
        t.received += static_cast<std::int64_t>(result.error().Response.Body.size());
      }
      done(std::move(result));
    });
  }

 private:
  static Kind Classify(const platform::WebRequest& r) {
    const auto& u = r.Url;
    if (u.find("/identity/") != std::string::npos || u.find("/token/") != std::string::npos)
      return SignIn;
    if (u.find("/content/counters.json.gz") != std::string::npos) return SnapshotRead;
    if (r.Method == "PATCH") return Patch;
    if (u.find("/db/pictures.json") != std::string::npos) return NodeRead;
    if (u.find("/db/devices/") != std::string::npos) return BatchNumber;
    if (u.find("/db/catalog/") != std::string::npos) return CatalogEntry;
    return Other;
  }
  platform::WebClient& inner;
};

struct Device {
  explicit Device(platform::TaskRunner& runner) : fs(runner) {}
  platform::MemoryFileSystem fs;
  platform::MemoryPreferences prefs;
  std::mt19937 random;
};

struct Options {
  int devices = 10'000;
  int days = 3;
  int pictures = 213;
  bool snapshot = true;
  int parallel = 64;
};

int Run(const Options& o) {
  platform::PooledTaskRunner runner{2};
  // Few transfers at once: the fake accepts connections from a short listen queue, and a
  // connection it drops costs the client a second before it tries again.
  platform::CurlWebClient curl{runner, 4};
  CountingWebClient web{curl};
  platform::VirtualClock clock;
  // The database keeps the devices' time: their daily sends are a day apart for its
  // one-minute spacing too.
  fakes::FakeServices::Options serverOptions;
  serverOptions.Now = [&clock] { return clock.Now().Utc; };
  fakes::FakeServices services{serverOptions};
  auto settings = services.Settings();

  // A database that has been counting for a while: realistic sizes of every counter.
  std::vector<std::string> names;
  std::map<std::string, std::array<std::int64_t, 4>> expected;
  {
    std::mt19937 seed(7);
    Json node = Json::object();
    for (int i = 0; i < o.pictures; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "picture_%04d", i);
      names.push_back(name);
      std::int64_t paint = 500 + seed() % 50'000;
      std::int64_t painted = paint * (20 + seed() % 60) / 100;
      std::int64_t like = painted * (10 + seed() % 50) / 100;
      std::int64_t time = painted * (300 + seed() % 3000);
      time = std::min<std::int64_t>(time, 2'000'000'000);
      expected[name] = {like, paint, painted, time};
      node[name] = {{"like", like}, {"paint", paint}, {"painted", painted}, {"time", time}};
    }
    services.SetValue("pictures", node);
    // The operator's list of the release's pictures, without which nothing is counted.
    Json catalog = Json::object();
    for (const auto& name : names) catalog[name] = true;
    services.SetValue("catalog", catalog);
  }

  std::vector<std::unique_ptr<Device>> devices;
  for (int i = 0; i < o.devices; ++i) {
    devices.push_back(std::make_unique<Device>(runner));
    devices.back()->random.seed(static_cast<unsigned>(1000 + i));
  }

  auto pump = [&](const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      if (runner.Queue().Drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
  };

  struct Session {
    Session(platform::MemoryFileSystem& fs, platform::Preferences& prefs, platform::WebClient& web,
            const platform::Clock& clock, const platform::Settings& settings, bool snapshot)
        : files(fs, web, "file:///packaged/"),
          service(
              prefs, files, nullptr, std::make_unique<SharedCounters>(web, prefs, clock, settings),
              snapshot
                  ? std::make_unique<SnapshotSource>(web, prefs, files, settings.ContentServerUrl)
                  : nullptr),
          done(service.OnSocialDone.Subscribe([this] { finished = true; })) {}
    FileHelpers files;
    RemoteDataService service;
    bool finished = false;
    bool saved = false;
    Subscription done;
  };

  auto started = std::chrono::steady_clock::now();
  std::int64_t failedMerges = 0;
  // One run per device and day; the last day only sends what the one before left.
  for (int day = 0; day <= o.days; ++day) {
    // The operator's timer publishes a snapshot before the day's first start.
    if (o.snapshot) services.PublishSnapshot();
    bool play = day < o.days;
    for (int first = 0; first < o.devices; first += o.parallel) {
      int last = std::min(o.devices, first + o.parallel);
      std::vector<std::unique_ptr<Session>> runs;
      for (int i = first; i < last; ++i) {
        auto& d = *devices[i];
        runs.push_back(std::make_unique<Session>(d.fs, d.prefs, web, clock, settings, o.snapshot));
      }
      if (!pump([&] {
            return std::ranges::all_of(runs, [](const auto& r) { return r->finished; });
          })) {
        std::cerr << "counters_sim: runs did not end\n";
        return 1;
      }
      for (int i = first; i < last; ++i) {
        auto& d = *devices[i];
        auto& run = *runs[i - first];
        if (!d.prefs.Has(RemoteDataService::FetchSocialDateKey)) ++failedMerges;
        if (!play) continue;
        // A day's play: a few starts, finishes and likes, as the screens record them.
        auto& pending = run.service.DatabaseTmp;
        int changes = 1 + static_cast<int>(d.random() % 6);
        for (int c = 0; c < changes; ++c) {
          const std::string& name = names[d.random() % names.size()];
          auto& e = expected[name];
          switch (d.random() % 3) {
            case 0:
              if (pending.IsLiked(name)) {
                if (std::ranges::find(pending.likes, name) != pending.likes.end()) --e[0];
                pending.Unlike(name);
              } else {
                ++e[0];
                pending.Like(name);
              }
              break;
            case 1:
              ++e[1];
              pending.AddPaint(name);
              break;
            default: {
              auto seconds = static_cast<std::int32_t>(60 + d.random() % 3600);
              ++e[2];
              e[3] += seconds;
              pending.AddPainted(name, seconds);
            }
          }
        }
        run.service.DatabaseTmpSaveAsync([&run] { run.saved = true; });
      }
      if (play && !pump([&] {
            return std::ranges::all_of(runs, [](const auto& r) { return r->saved; });
          })) {
        std::cerr << "counters_sim: pending files not written\n";
        return 1;
      }
      for (auto& r : runs) r->service.Cancel();
      runner.Queue().Drain();
    }
    clock.Advance(std::chrono::hours(25));
  }
  auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  // The totals: every device's changes counted exactly once, on top of the seed.
  Json node = services.Value("pictures");
  int wrong = 0;
  std::array<std::int64_t, 4> sums{};
  for (const auto& [name, e] : expected) {
    const char* keys[] = {"like", "paint", "painted", "time"};
    for (int k = 0; k < 4; ++k) {
      std::int64_t got = node.contains(name) && node[name].contains(keys[k])
                             ? node[name][keys[k]].get<std::int64_t>()
                             : 0;
      sums[k] += got;
      if (got != e[k]) ++wrong;
    }
  }
  std::int64_t left = 0;
  for (const auto& d : devices) {
    auto it = d->fs.Files().find(DatabaseTmp::FileName);
    if (it == d->fs.Files().end()) continue;
    auto pending = DatabaseTmp::Parse(std::string(it->second.begin(), it->second.end()));
    if (pending && (pending->HasSharedChanges() || pending->batch)) ++left;
  }

  double deviceDays = static_cast<double>(o.devices) * (o.days + 1);
  std::printf("devices %d, days %d (+1 to send the last), pictures %d, snapshot %s, %.1f s\n",
              o.devices, o.days, o.pictures, o.snapshot ? "on" : "off", seconds);
  std::printf(
      "totals: %s (%d counters wrong, %lld devices with changes left, %lld runs "
      "without a merge); like %lld paint %lld painted %lld time %lld\n",
      wrong == 0 && left == 0 ? "exact" : "WRONG", wrong, static_cast<long long>(left),
      static_cast<long long>(failedMerges), static_cast<long long>(sums[0]),
      static_cast<long long>(sums[1]), static_cast<long long>(sums[2]),
      static_cast<long long>(sums[3]));
  std::printf("%-26s %14s %14s %14s %10s\n", "per device per day", "requests", "bytes sent",
              "bytes received", "304s");
  for (int k = 0; k < KindCount; ++k) {
    const auto& t = web.tallies[k];
    if (t.requests == 0) continue;
    auto perDeviceDay = [&](std::int64_t n) { return static_cast<double>(n) / deviceDays; };
    std::printf("%-26s %14.3f %14.1f %14.1f %10lld\n", KindNames[k], perDeviceDay(t.requests),
                perDeviceDay(t.sent), perDeviceDay(t.received),
                static_cast<long long>(t.notModified));
  }
  return wrong == 0 && left == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tinfold::content

int main(int argc, char** argv) {
  tinfold::content::Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
    if (arg == "--devices") {
      o.devices = next();
    } else if (arg == "--days") {
      o.days = next();
    } else if (arg == "--pictures") {
      o.pictures = next();
    } else if (arg == "--parallel") {
      o.parallel = next();
    } else if (arg == "--no-snapshot") {
      o.snapshot = false;
    } else {
      std::cerr << "usage: counters_sim [--devices N] [--days D] [--pictures P] [--no-snapshot]"
                   " [--parallel W]\n";
      return 2;
    }
  }
  if (o.devices <= 0 || o.days <= 0 || o.pictures <= 0 || o.parallel <= 0) return 2;
  // The per-run log lines of thousands of devices say nothing here.
  tinfold::platform::SetLogSink([](tinfold::platform::LogLevel level, const std::string& line) {
    // Each simulated run has no tuning values to fetch; that line says nothing here.
    if (level == tinfold::platform::LogLevel::Error && !line.starts_with("remote services")) {
      std::cerr << "counters_sim: " << line << '\n';
    }
  });
  return tinfold::content::Run(o);
}
