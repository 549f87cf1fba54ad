// The shared counters against the loopback fake of the identity service and the
// realtime database, through the real web client.
#include <gtest/gtest.h>

#include "platform/headless/log_capture.hpp"
#include "shared_counters_harness.hpp"
#include "util/date_time.hpp"

namespace tinfold::content {
namespace {

using namespace testing;

PictureSocial Shown(const RemoteDataService& service, const std::string& name) {
  const auto* s = service.SocialData.PictureSocial.Find(name);
  return s ? *s : PictureSocial{};
}

TEST(SharedCounters, OneAccountPerDeviceAcrossRunsAndNothingSecretInTheLog) {
  SharedCountersHarness h;
  Device device(h.runner);
  platform::LogCapture log;
  h.RunOnce(device);
  ASSERT_EQ(h.services.Accounts(), 1);
  auto user = device.prefs.GetString(IdentitySession::UserIdKey, "");
  EXPECT_FALSE(user.empty());
  EXPECT_TRUE(device.prefs.Has(RemoteDataService::FetchSocialDateKey));
  EXPECT_TRUE(log.Contains("signed in anonymously as " + user));

  h.NextDay();
  h.RunOnce(device);
  h.NextDay();
  h.RunOnce(device);
  // Later runs refresh the stored identity instead of making accounts.
  EXPECT_EQ(h.services.Accounts(), 1);
  EXPECT_EQ(h.services.Requests("POST", "/token/v1/token"), 2);
  EXPECT_EQ(device.prefs.GetString(IdentitySession::UserIdKey, ""), user);

  auto refresh = device.prefs.GetString(IdentitySession::RefreshTokenKey, "");
  for (const auto& line : log.Lines()) {
    for (const char* secret : {"fake-api-key", "id.", "rt.", "key=", "auth="}) {
      EXPECT_EQ(line.Text.find(secret), std::string::npos) << line.Text;
    }
    EXPECT_EQ(line.Text.find(refresh), std::string::npos) << line.Text;
  }
}

TEST(SharedCounters, AnExpiredTokenIsRefreshedOnceAndTheRequestRepeated) {
  SharedCountersHarness h;
  Device device(h.runner);
  SharedCounters counters(h.web, device.prefs, h.clock, h.services.Settings(), h.timeout);
  ASSERT_TRUE(RunTask(h.runner, counters.Session.IdToken()));
  h.services.ExpireIdTokens();
  auto node = RunTask(h.runner, counters.ReadCounters());
  ASSERT_TRUE(node) << node.error().Message;
  EXPECT_EQ(h.services.Requests("GET", "/db/pictures.json"), 2);
  EXPECT_EQ(h.services.Requests("POST", "/token/v1/token"), 1);

  // A token that runs out by the clock is refreshed before it is used.
  h.clock.Advance(std::chrono::hours(2));
  ASSERT_TRUE(RunTask(h.runner, counters.ReadCounters()));
  EXPECT_EQ(h.services.Requests("POST", "/token/v1/token"), 2);
  EXPECT_EQ(h.services.Requests("GET", "/db/pictures.json"), 3);

  // A 401 that a fresh token does not mend ends the call: one repeat only.
  h.services.FailNext("GET", "/db/", Fault{FaultKind::Status, 401});
  h.services.FailNext("GET", "/db/", Fault{FaultKind::Status, 401});
  EXPECT_FALSE(RunTask(h.runner, counters.ReadCounters()));
  EXPECT_EQ(h.services.Requests("GET", "/db/pictures.json"), 5);
  EXPECT_EQ(h.services.Accounts(), 1);
}

TEST(SharedCounters, ARefusedIdentitySignsUpAnewButNoAnswerNeverDoes) {
  SharedCountersHarness h;
  Device device(h.runner);
  h.RunOnce(device);
  auto first = device.prefs.GetString(IdentitySession::UserIdKey, "");

  // The token service does not answer: no new account, the changes wait.
  DatabaseTmp pending = SharedCountersHarness::Pending(device);
  pending.Like("a");
  SharedCountersHarness::WritePending(device, pending);
  h.NextDay();
  h.services.FailNext("POST", "/token/", Fault{FaultKind::Status, 503});
  h.RunOnce(device);
  EXPECT_EQ(h.services.Accounts(), 1);
  EXPECT_EQ(SharedCountersHarness::Pending(device).likes, (std::vector<std::string>{"a"}));

  // The accounts are gone: the device signs up again and its changes count once.
  h.services.FailNext("PATCH", "/db/", Fault{FaultKind::DropAfterWrite});
  h.RunOnce(device);  // numbered for the first user, applied, answer lost
  h.services.ForgetAccounts();
  h.NextDay();
  h.RunOnce(device);
  EXPECT_EQ(h.services.Accounts(), 2);
  EXPECT_NE(device.prefs.GetString(IdentitySession::UserIdKey, ""), first);
  EXPECT_EQ(h.services.Value("pictures/a/like"), 1);
  EXPECT_FALSE(SharedCountersHarness::Pending(device).batch);
}

// The daily merge's cases, each from a node and the changes of the last run.
struct MergeCase {
  const char* Name;
  Json Node;  // "pictures" before the run
  std::function<void(DatabaseTmp&)> Changes;
  std::optional<std::chrono::hours> LastMergeAgo;
  Json NodeAfter;
  std::map<std::string, PictureSocial> ShownAfter;
  bool Merged;  // read the node, stored the date
};

void PrintTo(const MergeCase& c, std::ostream* out) {
  *out << c.Name;
}

class DailyMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(DailyMerge, Case) {
  const auto& c = GetParam();
  SharedCountersHarness h;
  Device device(h.runner);
  h.services.SetValue("pictures", c.Node);
  DatabaseTmp pending;
  c.Changes(pending);
  SharedCountersHarness::WritePending(device, pending);
  std::string lastMerge;
  if (c.LastMergeAgo) {
    auto then = h.clock.Now();
    then.Utc -= *c.LastMergeAgo;
    lastMerge = FormatRoundTripDate(DateTime::FromLocalTime(then));
    device.prefs.SetString(RemoteDataService::FetchSocialDateKey, lastMerge);
  }

  auto run = h.Start(device);
  ASSERT_TRUE(h.Pump([&] { return run->finished; }));
  EXPECT_EQ(h.services.Value("pictures"), c.NodeAfter);
  for (const auto& [name, counters] : c.ShownAfter) {
    EXPECT_EQ(Shown(run->service, name), counters) << name;
  }
  auto date = device.prefs.GetString(RemoteDataService::FetchSocialDateKey, "");
  if (c.Merged) {
    EXPECT_NE(date, lastMerge);
    EXPECT_EQ(h.services.Requests("GET", "/db/pictures.json"), 1);
  } else {
    EXPECT_EQ(date, lastMerge);
    EXPECT_EQ(h.services.Requests("GET", "/db/"), 0);
    EXPECT_EQ(h.services.Requests("PATCH", "/db/"), 0);
  }
  h.Quit(*run);
}

const std::chrono::seconds BSeconds{754};

void Changes1(DatabaseTmp& t) {
  t.Like("a");
  t.AddPainted("b", static_cast<std::int32_t>(BSeconds.count()));
}
void Changes2(DatabaseTmp& t) {
  t.AddPaint("a");
}
void Changes3(DatabaseTmp& t) {
  t.AddPaint("a");
  t.AddPaint("a");
}
void Changes4(DatabaseTmp& t) {
  t.Like("a");
  t.Unlike("a");
}
void Changes5(DatabaseTmp& t) {
  t.Like("ipx_4");
  t.AddPainted("ipx_4", 60);
}

INSTANTIATE_TEST_SUITE_P(
    SharedCounters, DailyMerge,
    ::testing::Values(
        MergeCase{"LikedAFinishedB",
                  {{"a", {{"like", 4}}}},
                  Changes1,
                  std::nullopt,
                  {{"a", {{"like", 5}}}, {"b", {{"painted", 1}, {"time", 754}}}},
                  // The like toggle adds the player's own like to a's 4.
                  {{"a", {4, 0, 0, 0}}, {"b", {0, 0, 1, 754}}},
                  true},
        MergeCase{"WithinADayOfTheLastMerge",
                  {{"a", {{"like", 4}}}},
                  Changes2,
                  std::chrono::hours(23),
                  {{"a", {{"like", 4}}}},
                  {},
                  false},
        MergeCase{"AChildWithOnlyALike",
                  {{"a", {{"like", 2}}}},
                  [](DatabaseTmp&) {},
                  std::chrono::hours(25),
                  {{"a", {{"like", 2}}}},
                  {{"a", {2, 0, 0, 0}}},
                  true},
        MergeCase{"AnAbsentNodeGetsTheChanges",
                  nullptr,
                  Changes3,
                  std::nullopt,
                  {{"a", {{"paint", 2}}}},
                  {{"a", {0, 2, 0, 0}}},
                  true},
        MergeCase{"ALikeSwitchedOnAndOffSendsNothing",
                  {{"a", {{"like", 1}}}},
                  Changes4,
                  std::nullopt,
                  {{"a", {{"like", 1}}}},
                  {{"a", {1, 0, 0, 0}}},
                  true},
        MergeCase{"ImportedPicturesStayLocal", nullptr, Changes5, std::nullopt, nullptr, {}, true}),
    [](const auto& param) { return std::string(param.param.Name); });

// A run merges once: asked again a day later in the same run, it neither reads nor sends.
TEST(SharedCounters, OneMergeARun) {
  SharedCountersHarness h;
  Device device(h.runner);
  h.services.SetValue("pictures", Json{{"a", {{"like", 4}}}});
  auto run = h.Start(device);
  ASSERT_TRUE(h.Pump([&] { return run->finished; }));
  ASSERT_EQ(h.services.Requests("GET", "/db/pictures.json"), 1);
  const int reads = h.services.Requests("GET", "/db/");
  const int writes = h.services.Requests("PATCH", "/db/");

  h.NextDay();
  run->service.DatabaseTmp.AddPaint("a");
  bool over = false;
  auto again =
      platform::StartFlow([](RemoteDataService& service, bool& done) -> platform::Task<void> {
        co_await service.FetchSocialData();
        done = true;
      }(run->service, over));
  ASSERT_TRUE(h.Pump([&] { return over; }));
  h.WaitForServer();
  EXPECT_EQ(h.services.Requests("GET", "/db/"), reads);
  EXPECT_EQ(h.services.Requests("PATCH", "/db/"), writes);
  EXPECT_EQ(run->service.DatabaseTmp.paints, std::vector<std::string>{"a"});
  h.Quit(*run);
}

TEST(SharedCounters, ALikeSwitchedOnAndOffIsNotSent) {
  SharedCountersHarness h;
  Device device(h.runner);
  DatabaseTmp pending;
  pending.Like("a");
  pending.Unlike("a");
  SharedCountersHarness::WritePending(device, pending);
  h.RunOnce(device);
  EXPECT_EQ(h.services.Requests("PATCH", "/db/"), 0);
  EXPECT_FALSE(h.Start(device)->service.DatabaseTmp.IsLiked("a"));
}

// A failure leaves the shown counters and the pending changes as they were, stores no
// date, and a later run sends the changes exactly once.
struct FailureCase {
  const char* Name;
  std::function<void(FakeServices&)> Inject;
  std::function<void(platform::Settings&)> Misconfigure = [](platform::Settings&) {};
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.Name;
}

class Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failures, KeepEverythingForALaterRun) {
  SharedCountersHarness h;
  Device device(h.runner);
  h.services.SetValue("pictures", {{"a", {{"like", 3}, {"paint", 1}}}});
  // A cache from an earlier merge and this run's changes.
  SocialData cached;
  cached.PictureSocial.Set("a", PictureSocial{1, 1, 0, 0});
  auto text = cached.ToJson();
  device.fs.Files()[SocialData::FileName] = platform::Bytes(text.begin(), text.end());
  DatabaseTmp pending;
  pending.Like("a");
  pending.AddPaint("b");
  pending.AddPainted("b", 40);
  SharedCountersHarness::WritePending(device, pending);

  GetParam().Inject(h.services);
  auto settings = h.services.Settings();
  GetParam().Misconfigure(settings);
  auto started = std::chrono::steady_clock::now();
  auto run = h.Start(device, settings);
  // The service is made at once; the work runs behind the game.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 100ms);
  ASSERT_TRUE(h.Pump([&] { return run->finished; }));
  EXPECT_EQ(Shown(run->service, "a"), (PictureSocial{1, 1, 0, 0}));
  EXPECT_FALSE(run->service.SocialData.PictureSocial.Contains("b"));
  EXPECT_FALSE(device.prefs.Has(RemoteDataService::FetchSocialDateKey));
  h.Quit(*run);
  h.services.SetFaults({});
  h.WaitForServer();

  // Whether or not the failed run's write arrived, the changes count once.
  h.NextMinutes();
  h.RunOnce(device);
  EXPECT_EQ(h.services.Value("pictures"),
            (Json{{"a", {{"like", 4}, {"paint", 1}}},
                  {"b", {{"paint", 1}, {"painted", 1}, {"time", 40}}}}));
  auto left = SharedCountersHarness::Pending(device);
  EXPECT_FALSE(left.batch);
  EXPECT_TRUE(left.likes.empty() && left.paints.empty() && left.painteds.empty() &&
              left.times.Empty());
  EXPECT_TRUE(device.prefs.Has(RemoteDataService::FetchSocialDateKey));
}

std::function<void(FakeServices&)> On(std::string method, std::string path, Fault fault) {
  return [=](FakeServices& s) {
    s.SetFaults([=](const std::string& m, const std::string& p) {
      return m == method && p.starts_with(path) ? fault : Fault{};
    });
  };
}

INSTANTIATE_TEST_SUITE_P(
    SharedCounters, Failures,
    ::testing::Values(
        FailureCase{"NoServer", [](FakeServices&) {},
                    [](platform::Settings& s) {
                      s.IdentityUrl = s.TokenUrl = s.DatabaseUrl = "http://127.0.0.1:9/";
                    }},
        FailureCase{"NameNotResolved", [](FakeServices&) {},
                    [](platform::Settings& s) {
                      s.IdentityUrl = s.TokenUrl = s.DatabaseUrl = "http://no-such-host.invalid/";
                    }},
        FailureCase{"SignUpTimesOut", On("POST", "/identity/", Fault{FaultKind::Delay, 0, 800ms})},
        FailureCase{"ReadTimesOut", On("GET", "/db/pictures", Fault{FaultKind::Delay, 0, 800ms})},
        FailureCase{"WriteArrivesAfterTheTimeout",
                    On("PATCH", "/db/", Fault{FaultKind::Delay, 0, 800ms})},
        FailureCase{"WriteAnswerLost", On("PATCH", "/db/", Fault{FaultKind::DropAfterWrite})},
        FailureCase{"Unauthorised", On("PATCH", "/db/", Fault{FaultKind::Status, 401})},
        FailureCase{"Forbidden", On("GET", "/db/devices", Fault{FaultKind::Status, 403})},
        FailureCase{"PreconditionFailed", On("PATCH", "/db/", Fault{FaultKind::Status, 412})},
        FailureCase{"TooManyRequests", On("PATCH", "/db/", Fault{FaultKind::Status, 429})},
        FailureCase{"ServerError", On("GET", "/db/", Fault{FaultKind::Status, 500})},
        FailureCase{"Unavailable", On("POST", "/identity/", Fault{FaultKind::Status, 503})},
        FailureCase{"MalformedNode", On("GET", "/db/pictures", Fault{FaultKind::Malformed})},
        FailureCase{"MalformedBatchNumber", On("GET", "/db/devices", Fault{FaultKind::Malformed})},
        FailureCase{"MalformedSignUp", On("POST", "/identity/", Fault{FaultKind::Malformed})},
        FailureCase{"HugeNode", On("GET", "/db/pictures", Fault{FaultKind::Huge})}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST(SharedCounters, ChangesMadeWhileABatchIsOnItsWayGoInTheNext) {
  SharedCountersHarness h;
  Device device(h.runner);
  DatabaseTmp pending;
  pending.AddPaint("a");
  SharedCountersHarness::WritePending(device, pending);
  h.services.FailNext("PATCH", "/db/", Fault{FaultKind::Delay, 0, 150ms});
  auto run = h.Start(device);
  ASSERT_TRUE(h.Pump([&] { return h.services.Requests("PATCH", "/db/") == 1; }));
  run->service.DatabaseTmp.AddPaint("a");
  run->service.DatabaseTmp.AddPaint("c");
  run->service.DatabaseTmpSaveAsync();
  ASSERT_TRUE(h.Pump([&] { return run->finished; }));
  EXPECT_EQ(h.services.Value("pictures"), (Json{{"a", {{"paint", 1}}}}));
  // Shown: the node with what is still pending.
  EXPECT_EQ(Shown(run->service, "a"), (PictureSocial{0, 2, 0, 0}));
  EXPECT_EQ(Shown(run->service, "c"), (PictureSocial{0, 1, 0, 0}));
  h.Quit(*run);
  EXPECT_EQ(SharedCountersHarness::Pending(device).paints, (std::vector<std::string>{"a", "c"}));

  h.NextDay();
  h.RunOnce(device);
  EXPECT_EQ(h.services.Value("pictures"), (Json{{"a", {{"paint", 2}}}, {"c", {{"paint", 1}}}}));
}

// The process ends with no quit work at all: what was on disk is all the next run has.
TEST(SharedCounters, AKilledRunLosesNothingAndCountsNothingTwice) {
  SharedCountersHarness h;
  Device device(h.runner);
  DatabaseTmp pending;
  pending.Like("a");
  SharedCountersHarness::WritePending(device, pending);

  // Killed while the write is on its way; the database applies it afterwards.
  h.services.FailNext("PATCH", "/db/", Fault{FaultKind::Delay, 0, 300ms});
  {
    auto run = h.Start(device);
    ASSERT_TRUE(h.Pump([&] { return h.services.Requests("PATCH", "/db/") == 1; }));
    run->service.DatabaseTmp.AddPaint("b");  // a change the game had written to disk
    run->service.DatabaseTmpSaveAsync();
    h.Settle();
  }  // killed
  h.WaitForServer();
  ASSERT_EQ(h.services.Value("pictures/a/like"), 1);
  auto onDisk = SharedCountersHarness::Pending(device);
  ASSERT_TRUE(onDisk.batch);  // the next run cannot tell the write arrived without asking

  // Killed before the write left: the next run still has it to send.
  h.services.FailNext("GET", "/db/devices", Fault{FaultKind::Delay, 0, 300ms});
  {
    auto run = h.Start(device);
    ASSERT_TRUE(h.Pump([&] { return h.services.Requests("GET", "/db/devices") == 1; }));
    h.Settle();
  }  // killed
  h.WaitForServer();

  h.NextMinutes();
  h.RunOnce(device);
  EXPECT_EQ(h.services.Value("pictures"), (Json{{"a", {{"like", 1}}}, {"b", {{"paint", 1}}}}));
  EXPECT_FALSE(SharedCountersHarness::Pending(device).batch);
  EXPECT_TRUE(SharedCountersHarness::Pending(device).paints.empty());
}

// The database takes one update a minute from a device: a flush that comes sooner (the
// last run sent, then its read failed) sends nothing, and the changes go with a later one.
TEST(SharedCounters, AFlushWithinAMinuteOfTheLastSendsNothingAndLosesNothing) {
  SharedCountersHarness h;
  Device device(h.runner);
  DatabaseTmp pending;
  pending.Like("a");
  SharedCountersHarness::WritePending(device, pending);
  h.services.FailNext("GET", "/db/pictures", Fault{FaultKind::Status, 500});
  h.RunOnce(device);
  ASSERT_EQ(h.services.Value("pictures/a/like"), 1);
  ASSERT_FALSE(device.prefs.Has(RemoteDataService::FetchSocialDateKey));

  pending = SharedCountersHarness::Pending(device);
  pending.AddPaint("b");
  SharedCountersHarness::WritePending(device, pending);
  h.clock.Advance(std::chrono::seconds(30));
  auto run = h.Start(device);
  ASSERT_TRUE(h.Pump([&] { return run->finished; }));
  EXPECT_EQ(h.services.Requests("PATCH", "/db/"), 1);
  // The merge goes on; the waiting start shows as it would once sent.
  EXPECT_EQ(Shown(run->service, "b"), (PictureSocial{0, 1, 0, 0}));
  h.Quit(*run);
  EXPECT_EQ(SharedCountersHarness::Pending(device).paints, (std::vector<std::string>{"b"}));

  h.NextDay();
  h.RunOnce(device);
  EXPECT_EQ(h.services.Value("pictures"), (Json{{"a", {{"like", 1}}}, {"b", {{"paint", 1}}}}));
  EXPECT_EQ(h.services.Requests("PATCH", "/db/"), 2);
}

// Sent too soon anyway (the time of the last update was lost with the preferences), the
// update is refused and its batch stays pending until the database takes it.
TEST(SharedCounters, AnUpdateTheDatabaseRefusesAsTooSoonIsSentAgainLater) {
  SharedCountersHarness h;
  Device device(h.runner);
  DatabaseTmp pending;
  pending.Like("a");
  SharedCountersHarness::WritePending(device, pending);
  h.RunOnce(device);
  pending = SharedCountersHarness::Pending(device);
  pending.AddPaint("a");
  SharedCountersHarness::WritePending(device, pending);
  device.prefs.Delete(SharedCounters::SentAtKey);
  device.prefs.Delete(RemoteDataService::FetchSocialDateKey);
  h.clock.Advance(std::chrono::seconds(10));
  {
    platform::LogCapture quiet;
    h.RunOnce(device);
  }
  EXPECT_EQ(h.services.Value("pictures/a/paint"), nullptr);
  ASSERT_TRUE(SharedCountersHarness::Pending(device).batch);

  h.NextMinutes();
  h.RunOnce(device);
  EXPECT_EQ(h.services.Value("pictures/a"), (Json{{"like", 1}, {"paint", 1}}));
  EXPECT_FALSE(SharedCountersHarness::Pending(device).batch);
}

// Only the pictures of the database's catalogue node are counted; one outside it would get
// the whole update refused, again and again.
TEST(SharedCounters, ChangesOfPicturesOutsideTheDatabasesCatalogueAreNotSent) {
  SharedCountersHarness h;
  Device device(h.runner);
  DatabaseTmp pending;
  pending.Like("a");
  pending.AddPaint("gone");
  pending.AddPainted("gone", 90);
  SharedCountersHarness::WritePending(device, pending);

  // No catalogue written yet: nothing is sent and nothing dropped.
  h.services.SetValue("catalog", nullptr);
  {
    platform::LogCapture quiet;
    h.RunOnce(device);
  }
  EXPECT_EQ(h.services.Requests("PATCH", "/db/"), 0);
  EXPECT_EQ(SharedCountersHarness::Pending(device).paints, (std::vector<std::string>{"gone"}));

  h.services.SetValue("catalog", {{"a", true}});
  h.NextDay();
  h.RunOnce(device);
  EXPECT_EQ(h.services.Value("pictures"), (Json{{"a", {{"like", 1}}}}));
  auto left = SharedCountersHarness::Pending(device);
  EXPECT_FALSE(left.batch);
  EXPECT_TRUE(left.paints.empty() && left.painteds.empty() && left.times.Empty());
}

TEST(SharedCounters, QuittingStopsTheRequestsAndKeepsTheChanges) {
  SharedCountersHarness h;
  h.timeout = 5s;
  Device device(h.runner);
  DatabaseTmp pending;
  pending.AddPaint("a");
  SharedCountersHarness::WritePending(device, pending);
  h.services.FailNext("POST", "/identity/", Fault{FaultKind::Delay, 0, 2000ms});
  auto run = h.Start(device);
  ASSERT_TRUE(h.Pump([&] { return h.services.Requests("POST", "/identity/") == 1; }));
  h.Quit(*run);
  h.WaitForServer();
  EXPECT_FALSE(run->finished);
  EXPECT_EQ(h.services.Requests("GET", "/db/"), 0);
  EXPECT_EQ(SharedCountersHarness::Pending(device).paints, (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace tinfold::content
