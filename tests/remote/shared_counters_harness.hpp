#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "fake_services.hpp"
#include "platform/desktop/curl_web_client.hpp"
#include "platform/headless/await.hpp"
#include "platform/headless/memory_file_system.hpp"
#include "platform/headless/virtual_clock.hpp"
#include "platform/main_queue.hpp"
#include "platform/memory_preferences.hpp"
#include "records/file_helpers.hpp"
#include "remote/remote_data_service.hpp"

namespace tinfold::content::testing {

using namespace std::chrono_literals;
using fakes::FakeServices;
using Fault = FakeServices::Fault;
using FaultKind = FakeServices::FaultKind;
using Json = nlohmann::json;

// What a device keeps between runs: its data folder and its preferences.
struct Device {
  explicit Device(platform::TaskRunner& runner) : fs(runner) {}
  platform::MemoryFileSystem fs;
  platform::MemoryPreferences prefs;
};

// The real web client against the fake services, one main queue for every device, and a
// virtual wall clock that tests move by days.
struct SharedCountersHarness {
  platform::PooledTaskRunner runner{2};
  platform::CurlWebClient web{runner, 8};
  platform::VirtualClock clock;
  // The server keeps the game's time, so tests move both by days.
  FakeServices services{ServerOptions(clock)};
  // Short, so a delayed answer is a timeout without making the tests slow.
  std::chrono::milliseconds timeout{400};

  static FakeServices::Options ServerOptions(const platform::VirtualClock& clock) {
    FakeServices::Options options;
    options.Now = [&clock] { return clock.Now().Utc; };
    return options;
  }
  // The pictures the tests count, as the operator lists a catalogue release.
  SharedCountersHarness() {
    Json catalog = Json::object();
    for (const char* name : {"a", "b", "c", "cat", "dog", "fox", "owl", "sun", "tea"}) {
      catalog[name] = true;
    }
    services.SetValue("catalog", catalog);
  }
  // Past the time the game leaves between two updates of one device.
  void NextMinutes() { clock.Advance(std::chrono::minutes(2)); }

  // One start of the game on a device: the service, created as the loading scene does.
  struct Run {
    // `contentUrl`: the content server whose counters snapshot is read first; none when empty.
    Run(SharedCountersHarness& h, Device& device, const platform::Settings& settings,
        const std::string& contentUrl = {})
        : files(device.fs, h.web, "file:///packaged/"),
          service(
              device.prefs, files, nullptr,
              std::make_unique<SharedCounters>(h.web, device.prefs, h.clock, settings, h.timeout),
              contentUrl.empty() ? nullptr
                                 : std::make_unique<SnapshotSource>(h.web, device.prefs, files,
                                                                    contentUrl, h.timeout)),
          done(service.OnSocialDone.Subscribe([this] { finished = true; })) {}
    FileHelpers files;
    RemoteDataService service;
    bool finished = false;
    Subscription done;
  };

  std::unique_ptr<Run> Start(Device& device) { return Start(device, services.Settings()); }
  std::unique_ptr<Run> Start(Device& device, const platform::Settings& settings) {
    return std::make_unique<Run>(*this, device, settings);
  }
  // A run that reads the counters from the content server at `contentUrl` first.
  std::unique_ptr<Run> StartWithContent(Device& device, const std::string& contentUrl) {
    return std::make_unique<Run>(*this, device, services.Settings(), contentUrl);
  }

  // Runs the main queue until `done` holds; false after `limit`.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      if (runner.Queue().Drain() == 0) std::this_thread::sleep_for(100us);
    }
    return true;
  }
  // A whole run: starts, waits for the social work to end, quits as the game does.
  void RunOnce(Device& device) {
    auto run = Start(device);
    ASSERT_TRUE(Pump([&] { return run->finished; }));
    Quit(*run);
  }
  void Quit(Run& run) {
    run.service.Cancel();
    Settle();
  }
  // Waits until the fake has finished every request it received (delayed ones too).
  void WaitForServer() {
    ASSERT_TRUE(Pump([&] { return services.InFlight() == 0; }));
    Settle();
  }
  // Lets the writes and late answers already under way arrive.
  void Settle() {
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quietSince < 30ms) {
      if (runner.Queue().Drain() != 0) quietSince = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(200us);
    }
  }
  void NextDay() { clock.Advance(std::chrono::hours(25)); }

  static DatabaseTmp Pending(Device& device) {
    auto it = device.fs.Files().find(DatabaseTmp::FileName);
    if (it == device.fs.Files().end()) return {};
    return *DatabaseTmp::Parse(std::string(it->second.begin(), it->second.end()));
  }
  static void WritePending(Device& device, const DatabaseTmp& pending) {
    auto text = pending.ToJson();
    device.fs.Files()[DatabaseTmp::FileName] = platform::Bytes(text.begin(), text.end());
  }
};

}  // namespace tinfold::content::testing
