// Many devices merging at once against the fake services, with faults and killed runs:
// every change counts exactly once.
#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <random>

#include "platform/headless/log_capture.hpp"
#include "shared_counters_harness.hpp"

namespace tinfold::content {
namespace {

using namespace testing;

constexpr int DeviceCount = 24;
constexpr int FaultyRuns = 6;
const std::array<const char*, 6> Pictures{"cat", "dog", "fox", "owl", "sun", "tea"};

// What the database should count: the changes each device made, as the player made them.
struct Expected {
  std::map<std::string, std::array<std::int64_t, 4>> counters;  // like, paint, painted, time

  // One random change through the allowed operations, as a screen makes it.
  void Change(std::mt19937& random, DatabaseTmp& pending) {
    std::string name = Pictures[random() % Pictures.size()];
    auto& c = counters[name];
    switch (random() % 4) {
      case 0:
        if (pending.IsLiked(name)) {
          // A like already sent stays counted; one still waiting is taken back.
          if (std::ranges::find(pending.likes, name) != pending.likes.end()) --c[0];
          pending.Unlike(name);
        } else {
          ++c[0];
          pending.Like(name);
        }
        break;
      case 1:
        ++c[1];
        pending.AddPaint(name);
        break;
      default: {
        auto seconds = static_cast<std::int32_t>(1 + random() % 900);
        ++c[2];
        c[3] += seconds;
        pending.AddPainted(name, seconds);
        break;
      }
    }
  }

  Json Node() const {
    Json node = Json::object();
    for (const auto& [name, c] : counters) {
      Json child = Json::object();
      const char* keys[] = {"like", "paint", "painted", "time"};
      for (int i = 0; i < 4; ++i) {
        if (c[i] != 0) child[keys[i]] = c[i];
      }
      if (!child.empty()) node[name] = child;
    }
    return node;
  }
};

// A fault for about one request in five.
Fault RandomFault(std::mt19937& random) {
  switch (random() % 40) {
    case 0:
      return {FaultKind::Status, 500};
    case 1:
      return {FaultKind::Status, 503};
    case 2:
      return {FaultKind::Status, 429};
    case 3:
      return {FaultKind::Status, 401};
    case 4:
      return {FaultKind::Status, 403};
    case 5:
    case 6:
      return {FaultKind::Delay, 0, std::chrono::milliseconds(450 + random() % 100)};
    case 7:
    case 8:
      return {FaultKind::DropAfterWrite};
    default:
      return {};
  }
}

bool Empty(const DatabaseTmp& t) {
  return !t.batch && t.likes.empty() && t.paints.empty() && t.painteds.empty() && t.times.Empty();
}

TEST(SharedCounters, ManyDevicesMergingAtOnceCountEveryChangeExactlyOnce) {
  const unsigned seed = 20240611;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  platform::LogCapture quiet;  // hundreds of failure lines, by design
  SharedCountersHarness h;
  std::mutex faultMutex;
  std::mt19937 faultRandom(seed + 1);
  h.services.SetFaults([&](const std::string&, const std::string&) {
    std::lock_guard lock(faultMutex);
    return RandomFault(faultRandom);
  });

  std::vector<std::unique_ptr<Device>> devices;
  for (int i = 0; i < DeviceCount; ++i) devices.push_back(std::make_unique<Device>(h.runner));
  Expected expected;

  auto round = [&](bool faulty) {
    std::vector<std::unique_ptr<SharedCountersHarness::Run>> runs;
    std::vector<int> loaded(devices.size(), 0);
    std::vector<Subscription> subscriptions;
    for (std::size_t i = 0; i < devices.size(); ++i) {
      runs.push_back(h.Start(*devices[i]));
      subscriptions.push_back(
          runs[i]->service.OnSocialLoaded.Subscribe([&loaded, i] { ++loaded[i]; }));
    }
    // Both files read: the player plays, and the game writes the changes.
    ASSERT_TRUE(h.Pump([&] { return std::ranges::all_of(loaded, [](int n) { return n >= 2; }); }));
    std::vector<int> killAfter(devices.size(), -1);
    for (std::size_t i = 0; i < devices.size(); ++i) {
      if (faulty) {
        auto& pending = runs[i]->service.DatabaseTmp;
        for (int n = static_cast<int>(random() % 4); n > 0; --n) expected.Change(random, pending);
        runs[i]->service.DatabaseTmpSaveAsync();
        if (random() % 6 == 0) killAfter[i] = static_cast<int>(random() % 40);
      }
    }
    // Everyone merges at once; a few play on meanwhile and a few are killed midway.
    for (int step = 0;; ++step) {
      bool busy = false;
      for (std::size_t i = 0; i < devices.size(); ++i) {
        if (!runs[i]) continue;
        if (killAfter[i] == step) {
          runs[i].reset();  // no quit work at all
          continue;
        }
        if (!runs[i]->finished) busy = true;
        if (faulty && step == 3 && i % 5 == 0) {
          expected.Change(random, runs[i]->service.DatabaseTmp);
          runs[i]->service.DatabaseTmpSaveAsync();
        }
      }
      if (!busy && step > 40) break;
      ASSERT_LT(step, 40000) << "the merges did not end";
      h.runner.Queue().Drain();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    for (auto& run : runs) {
      if (run) h.Quit(*run);
    }
    h.WaitForServer();
    h.NextDay();
  };

  for (int r = 0; r < FaultyRuns; ++r) round(true);
  h.services.SetFaults({});
  // Clean runs send whatever is left (a batch takes a bounded step per picture).
  for (int r = 0; r < 4; ++r) round(false);

  EXPECT_EQ(h.services.Value("pictures"), expected.Node());
  for (std::size_t i = 0; i < devices.size(); ++i) {
    EXPECT_TRUE(Empty(SharedCountersHarness::Pending(*devices[i]))) << "device " << i;
  }
  EXPECT_LE(h.services.Accounts(), DeviceCount * 2);  // malformed sign-ups leave some behind
}

}  // namespace
}  // namespace tinfold::content
