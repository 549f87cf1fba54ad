/*
 * Checks how fourteen integer settings move between built-in defaults, a fetched JSON document and
 * the preferences cache, and when the service asks for that document again. The RemoteConfig tests
 * work on the value object alone, pairing each member with its remote and cache key through one
 * table. The RemoteDataService tests start whole runs with GameRun on a ContentHarness, whose
 * preferences, clock and fake web client outlive a run, so a later run sees what an earlier one
 * cached. What a test serves must be in place before its GameRun is built, because the constructor
 * pumps until the service is initialised.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <map>

#include "remote/remote_data_service.hpp"
#include "support/content_harness.hpp"

namespace tinfold::content {
namespace {

using platform::FakeWebClient;
using testing::ContentHarness;
using testing::LogCapture;

constexpr const char* DocumentUrl = "http://content.test/remote_config.json";

TEST(RemoteConfig, DefaultsAndCacheKeys) {
  platform::MemoryPreferences prefs;
  RemoteConfig config;
  config.LoadCache(prefs);
  EXPECT_EQ(config.GiftMultiplier, 3);
  EXPECT_EQ(config.NotificationsTime, 2030);
  EXPECT_EQ(config.Gift1Pixels, 150);

  prefs.SetInt("rc_gift1_pixels", 99);
  prefs.SetInt("gift_delay", 7);
  prefs.SetInt("gift1_pixels", 1);  // not a cache key of Gift1Pixels
  config.LoadCache(prefs);
  EXPECT_EQ(config.Gift1Pixels, 99);
  EXPECT_EQ(config.GiftDelay, 7);

  platform::MemoryPreferences written;
  // The sum is 21474836492, which does not fit the 32-bit preference; the cache check below
  // expects 12, while AttachDefaults must still hand out the full 64-bit value.
  config.Gift2Pixels = (std::int64_t{5} << 32) + 12;  // only the low 32 bits are cached
  config.Gift3Pixels = -3;
  config.SaveCache(written);
  int prefixed = 0;
  // The comparison adds 1 for a match and 0 otherwise. The six matches are the three pixel and
  // three bonus settings; the other eight are cached under their remote names.
  for (const auto& [key, value] : written.Values()) prefixed += key.starts_with("rc_");
  EXPECT_EQ(prefixed, 6);
  EXPECT_EQ(written.Values().size(), 14u);
  EXPECT_EQ(written.GetInt("rc_gift2_pixels", 0), 12);
  EXPECT_EQ(written.GetInt("rc_gift3_pixels", 0), -3);
  EXPECT_EQ(written.GetInt("notifications_time", 0), 2030);

  std::map<std::string, std::int64_t> defaults;
  config.AttachDefaults(defaults);
  EXPECT_EQ(defaults.size(), 14u);
  // AttachDefaults uses remote keys and the values now in force, so this is the 99 loaded from the
  // cache and not the built-in 150.
  EXPECT_EQ(defaults["gift1_pixels"], 99);
  EXPECT_EQ(defaults["gift2_pixels"], (std::int64_t{5} << 32) + 12);
}

// Every property with its remote key, its cache key and its built-in default, written out.
struct RemoteKey {
  std::int64_t RemoteConfig::*Member;
  const char* Remote;
  const char* Cache;
  std::int64_t Default;
};
constexpr RemoteKey RemoteKeys[] = {
    {&RemoteConfig::Gift1Pixels, "gift1_pixels", "rc_gift1_pixels", 150},
    {&RemoteConfig::Gift2Pixels, "gift2_pixels", "rc_gift2_pixels", 300},
    {&RemoteConfig::Gift3Pixels, "gift3_pixels", "rc_gift3_pixels", 750},
    {&RemoteConfig::Gift1Bonus, "gift1_bonus", "rc_gift1_bonus", 10},
    {&RemoteConfig::Gift2Bonus, "gift2_bonus", "rc_gift2_bonus", 15},
    {&RemoteConfig::Gift3Bonus, "gift3_bonus", "rc_gift3_bonus", 20},
    {&RemoteConfig::GiftMultiplier, "gift_multiplier", "gift_multiplier", 3},
    {&RemoteConfig::GiftDelay, "gift_delay", "gift_delay", 5},
    {&RemoteConfig::GiftPercent, "gift_percent", "gift_percent", 5},
    {&RemoteConfig::Gift1Percent, "gift1_percent", "gift1_percent", 40},
    {&RemoteConfig::Gift2Percent, "gift2_percent", "gift2_percent", 30},
    {&RemoteConfig::Gift3Percent, "gift3_percent", "gift3_percent", 20},
    {&RemoteConfig::Gift4Percent, "gift4_percent", "gift4_percent", 10},
    {&RemoteConfig::NotificationsTime, "notifications_time", "notifications_time", 2030},
};

struct MapSource final : RemoteValueSource {
  std::map<std::string, std::int64_t> Values;
  std::int64_t GetLong(const std::string& key) const override {
    auto it = Values.find(key);
    // A key missing from the map reads as -1, a number no row expects, so a misspelt remote key
    // fails the comparison.
    return it == Values.end() ? -1 : it->second;
  }
};

TEST(RemoteConfig, EachPropertyHasItsDefaultRemoteKeyAndCacheKey) {
  const RemoteConfig defaults;
  std::map<std::string, std::int64_t> expectedDefaults;
  for (const auto& k : RemoteKeys) {
    // The streamed key names the failing row, since the line number is the same for all of them.
    EXPECT_EQ(defaults.*k.Member, k.Default) << k.Remote;
    expectedDefaults[k.Remote] = k.Default;
  }
  std::map<std::string, std::int64_t> attached;
  defaults.AttachDefaults(attached);
  EXPECT_EQ(attached, expectedDefaults);

  // A value of its own for each property, so that two keys swapped show.
  MapSource remote;
  for (std::size_t i = 0; i < std::size(RemoteKeys); ++i) {
    // Rows get 1000 to 1013, from gift1_pixels to notifications_time. None equals a built-in
    // default, so a property that was never loaded shows as well.
    remote.Values[RemoteKeys[i].Remote] = 1000 + static_cast<std::int64_t>(i);
  }
  RemoteConfig fetched;
  fetched.Load(remote);
  platform::MemoryPreferences cache;
  fetched.SaveCache(cache);
  EXPECT_EQ(cache.Values().size(), std::size(RemoteKeys));
  RemoteConfig nextRun;
  nextRun.LoadCache(cache);
  for (std::size_t i = 0; i < std::size(RemoteKeys); ++i) {
    const auto& k = RemoteKeys[i];
    EXPECT_EQ(fetched.*k.Member, 1000 + static_cast<std::int64_t>(i)) << k.Remote;
    // Reading the cache by its literal key matters: if SaveCache and LoadCache shared the same
    // wrong key, the round trip into nextRun would still pass.
    EXPECT_EQ(cache.GetInt(k.Cache, -1), 1000 + static_cast<int>(i)) << k.Cache;
    EXPECT_EQ(nextRun.*k.Member, 1000 + static_cast<std::int64_t>(i)) << k.Cache;
  }
}

TEST(RemoteConfig, DocumentsWithAnythingButIntegersAreRefused) {
  // Unknown keys and negative numbers are accepted, as long as the values are integers.
  EXPECT_TRUE(RemoteConfigClient::ParseDocument(R"({"gift_delay":9,"other":-4})"));
  // Besides a string, a fraction and null, the list holds 2^64 - 1, which is too large for a
  // signed 64-bit value, a top-level array and a truncated object.
  for (const char* bad :
       {R"({"gift_delay":"nine"})", R"({"gift_delay":9.5})", R"({"gift_delay":null})",
        R"({"gift_delay":18446744073709551615})", R"([1])", "{"}) {
    EXPECT_FALSE(RemoteConfigClient::ParseDocument(bad)) << bad;
  }
}

// One run of the game: a service created on the harness's store, run until it is idle.
struct GameRun {
  explicit GameRun(ContentHarness& h, bool withServer = true) {
    auto client = withServer ? std::make_unique<RemoteConfigClient>(h.web, h.prefs, h.clock,
                                                                    h.runner, DocumentUrl)
                             : nullptr;
    service = std::make_unique<RemoteDataService>(h.prefs, h.files, std::move(client));
    // Both subscriptions are made before pumping, so events delivered by the pump are counted. The
    // callbacks capture this, so a GameRun must stay where it was built.
    loaded = service->OnRemoteConfigLoaded.Subscribe([this] { ++loadedEvents; });
    idle = service->OnInitialised.Subscribe([this] { initialised = true; });
    // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
    // does not allow.
    EXPECT_TRUE(h.Pump([this] { return initialised; }));
  }
  std::unique_ptr<RemoteDataService> service;
  // Declared after service, so they are destroyed before it.
  Subscription loaded, idle;
  int loadedEvents = 0;
  bool initialised = false;
};

TEST(RemoteDataService, WithoutNetworkTheDefaultsStay) {
  ContentHarness h;
  GameRun run(h);
  EXPECT_EQ(run.service->RemoteConfig.NotificationsTime, 2030);
  EXPECT_EQ(run.service->RemoteConfig.GiftMultiplier, 3);
  EXPECT_EQ(run.loadedEvents, 0);  // raised only for a fetch that succeeded
  // A failed fetch must not write the defaults into the cache.
  EXPECT_FALSE(h.prefs.Has("rc_gift1_pixels"));
}

TEST(RemoteDataService, FetchedValuesAreCachedForTheNextRunAndRefetchedAfterTwelveHours) {
  ContentHarness h;
  h.web.Serve(DocumentUrl, FakeWebClient::Ok(R"({"gift_delay":9,"gift1_pixels":200,"x":1})",
                                             {{"ETag", "\"v1\""}}));
  {
    GameRun run(h);
    EXPECT_EQ(run.loadedEvents, 1);
    EXPECT_EQ(run.service->RemoteConfig.GiftDelay, 9);
    EXPECT_EQ(run.service->RemoteConfig.Gift1Pixels, 200);
    EXPECT_EQ(run.service->RemoteConfig.GiftPercent, 5);  // missing remotely: the default
    EXPECT_EQ(h.prefs.GetInt("rc_gift1_pixels", 0), 200);
    EXPECT_EQ(h.prefs.GetInt("gift_delay", 0), 9);
  }
  // Within 12 hours: no request at all, and the cached values are in force at once.
  h.web.Serve(DocumentUrl, FakeWebClient::Failure());
  // Eleven hours stay inside the window; the two added later make thirteen since the only fetch.
  h.clock.Advance(std::chrono::hours(11));
  {
    // Nothing is pumped before the check, so the constructor itself must have loaded the cache.
    RemoteDataService early(h.prefs, h.files, nullptr);
    EXPECT_EQ(early.RemoteConfig.GiftDelay, 9);
    h.Settle();
  }
  {
    GameRun run(h);
    EXPECT_EQ(run.service->RemoteConfig.GiftDelay, 9);
    // The harness counts requests across runs, so 1 is the first run's fetch. The values alone
    // would not reveal a failed second request.
    EXPECT_EQ(h.web.Requests().size(), 1u);
  }
  // Later: asked again with the ETag; 304 leaves the values.
  h.clock.Advance(std::chrono::hours(2));
  // The 304 has an empty body, so the values checked below can only come from the cache.
  h.web.Serve(DocumentUrl, FakeWebClient::Ok("", {}, 304));
  {
    GameRun run(h);
    // Fatal, because the next lines index the second request and its only header.
    ASSERT_EQ(h.web.Requests().size(), 2u);
    ASSERT_EQ(h.web.Requests()[1].Headers.size(), 1u);
    EXPECT_EQ(h.web.Requests()[1].Headers[0].Value, "\"v1\"");
    EXPECT_EQ(run.service->RemoteConfig.GiftDelay, 9);
    EXPECT_EQ(run.service->RemoteConfig.Gift1Pixels, 200);
  }
}

TEST(RemoteDataService, ABadDocumentLeavesTheValuesInForce) {
  ContentHarness h;
  LogCapture log;
  // 7 differs from the default of 5, which tells a kept cached value from a reset one.
  h.prefs.SetInt("gift_delay", 7);
  h.web.Serve(DocumentUrl, FakeWebClient::Ok(R"({"gift_delay":"soon","gift1_pixels":1})"));
  GameRun run(h);
  EXPECT_EQ(run.service->RemoteConfig.GiftDelay, 7);
  // gift1_pixels is valid in the document, yet stays at 150: one bad value refuses the whole
  // document.
  EXPECT_EQ(run.service->RemoteConfig.Gift1Pixels, 150);
  EXPECT_TRUE(log.Contains("remote values refused"));
  EXPECT_TRUE(log.Contains("'gift_delay' is not an integer"));
  EXPECT_FALSE(h.prefs.Has(RemoteConfigClient::FetchDateKey));  // tried again next start
}

TEST(RemoteDataService, WithoutAContentServerTheServicesAreUnavailable) {
  ContentHarness h;
  LogCapture log;
  h.prefs.SetInt("rc_gift3_bonus", 44);
  // Passes a null client; the run must still reach OnInitialised, and the cached 44 must replace
  // the default of 20.
  GameRun run(h, false);
  EXPECT_EQ(run.service->RemoteConfig.Gift3Bonus, 44);
  EXPECT_TRUE(log.Contains("remote services unavailable"));
  EXPECT_TRUE(h.web.Requests().empty());
}

}  // namespace
}  // namespace tinfold::content
