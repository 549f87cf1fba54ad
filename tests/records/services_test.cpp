/*
 * Exercises the smaller services around the game: the registry of services by type, the remote
 * data service's set-up and quit, the widescreen test, the reader of packed pictures and the
 * signal that wakes coroutines. Files and web requests go through the harness, so a test can read
 * back what was stored or asked for. Asynchronous work moves only when driven: RunTask finishes
 * one task, Pump runs until a condition holds, and Settle lets outstanding work end.
 */
#include <gtest/gtest.h>

#include "platform/headless/await.hpp"
#include "records/catalogue_container.hpp"
#include "records/game_service_container.hpp"
#include "remote/remote_data_service.hpp"
#include "support/content_harness.hpp"
#include "util/display_service.hpp"
#include "util/signal.hpp"

namespace tinfold::content {
namespace {

using testing::ContainerBytes;
using testing::ContentHarness;
using testing::LogCapture;
using testing::MakePicture;

struct Alpha {
  int Value = 1;
};
struct Beta {};

TEST(GameServiceContainer, OneServicePerType) {
  GameServiceContainer services;
  EXPECT_EQ(services.GetService<Alpha>(), nullptr);
  ASSERT_TRUE(services.AddService(std::make_shared<Alpha>()));
  // The type is the key, so a second Alpha is refused even though it is another object. A null
  // pointer is refused as well, although no Beta is registered.
  EXPECT_FALSE(services.AddService(std::make_shared<Alpha>()));
  EXPECT_FALSE(services.AddService(std::shared_ptr<Beta>()));
  ASSERT_NE(services.GetService<Alpha>(), nullptr);
  EXPECT_EQ(services.GetService<Alpha>()->Value, 1);
  EXPECT_TRUE(services.RemoveService<Alpha>());
  EXPECT_EQ(services.GetService<Alpha>(), nullptr);
}

TEST(RemoteDataService, TheDocumentLivesBelowTheContentServer) {
  ContentHarness h;
  platform::Settings settings;
  // Without a server address there is no client at all, and callers must expect null.
  EXPECT_EQ(RemoteDataService::ContentServerClient(settings, h.web, h.prefs, h.clock, h.runner),
            nullptr);
  settings.ContentServerUrl = "http://content.test/base";
  auto client = RemoteDataService::ContentServerClient(settings, h.web, h.prefs, h.clock, h.runner);
  ASSERT_NE(client, nullptr);
  // The harness has no answer for this address, so the fetch fails, but the request is recorded
  // and shows how the path was joined to the base.
  EXPECT_FALSE(platform::RunTask(h.runner, client->FetchAsync(std::chrono::hours(12))));
  ASSERT_EQ(h.web.Requests().size(), 1u);
  EXPECT_EQ(h.web.Requests()[0].Url, "http://content.test/base/remote_config.json");
  EXPECT_EQ(client->LastFetchStatus(), FetchStatus::Failure);
}

TEST(RemoteDataService, WithoutAServiceProjectTheCountersStayLocalQuietly) {
  ContentHarness h;
  platform::Settings settings;
  settings.IdentityUrl = "http://id.test/";
  settings.IdentityApiKey = "k";
  settings.DatabaseUrl = "http://db.test/";  // no token service: not a whole project
  EXPECT_EQ(RemoteDataService::SharedCountersClient(settings, h.web, h.prefs, h.clock), nullptr);
  LogCapture log;
  RemoteDataService service(h.prefs, h.files, nullptr, nullptr);
  bool done = false;
  auto s = service.OnSocialDone.Subscribe([&] { done = true; });
  ASSERT_TRUE(h.Pump([&] { return done; }));
  int lines = 0;
  for (const auto& line : log.Lines()) {
    // Other services may log too, so only lines about the shared counters are judged: exactly one,
    // and no more severe than Info.
    if (line.Text.find("shared counters") == std::string::npos) continue;
    ++lines;
    EXPECT_EQ(line.Level, platform::LogLevel::Info);
  }
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(h.web.Requests().empty());
}

TEST(RemoteDataService, QuittingWritesThePendingChangesOnceTheyWereRead) {
  ContentHarness h;
  h.Put("db_tmp.json", R"({"paints":["a"]})");
  {
    RemoteDataService early(h.prefs, h.files, nullptr);
    early.Cancel();  // before the file was read: it must stay as it is
    h.Settle();
  }
  EXPECT_EQ(h.Text("db_tmp.json"), R"({"paints":["a"]})");

  // The second service must finish reading before the test changes DatabaseTmp; a quit before that
  // point leaves the file alone, as the first one showed.
  RemoteDataService service(h.prefs, h.files, nullptr);
  bool done = false;
  auto s = service.OnInitialised.Subscribe([&] { done = true; });
  ASSERT_TRUE(h.Pump([&] { return done; }));
  service.DatabaseTmp.AddPainted("b", 12);  // the win screen's finish, not yet written
  service.Cancel();
  h.Settle();
  // The finish existed only in memory, so finding it in the file proves that Cancel wrote it.
  EXPECT_EQ(DatabaseTmp::Parse(h.Text("db_tmp.json"))->painteds, (std::vector<std::string>{"b"}));
}

TEST(DisplayService, WidescreenAboveTheRatio) {
  DisplayService display;
  struct Case {
    int W, H;
    bool Wide;
  } cases[] = {{1080, 1920, false},
               {580, 1000, false},
               {581, 1000, true},
               {1920, 1080, true},
               {100, 0, false}};
  // One display serves each case in turn. 580 by 1000 is a ratio of 0.58 and not yet wide, 581 is.
  // The zero height comes right after a wide case, so it must reset the flag and not merely skip
  // the division.
  for (const auto& c : cases) {
    display.Refresh(c.W, c.H);
    EXPECT_EQ(display.Widescreen, c.Wide) << c.W << "x" << c.H;
  }
}

TEST(CatalogueContainer, FindsEachRecordByItsPositionAndRefusesAShortFile) {
  ContentHarness h;
  auto bytes = ContainerBytes({MakePicture(3, 2), MakePicture(5, 4), MakePicture(7, 6, 5)});
  h.Put("gamedata.bytes", bytes);
  auto opened = platform::RunTask(h.runner, CatalogueContainer::OpenAsync(h.fs, "gamedata.bytes"));
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->Count(), 3u);
  auto third = platform::RunTask(h.runner, opened->ReadRecordAsync(2));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->Width, 7);
  EXPECT_EQ(third->Palette.size(), 5u);

  // Cut inside the last record: the others still read, the last is an error.
  bytes.resize(bytes.size() - 3);
  // The file shrinks under a container that is already open and is not opened again. Record 0 lies
  // before the cut, record 2 now runs past the end, and 3 is no valid position among three
  // records.
  h.Put("gamedata.bytes", bytes);
  EXPECT_TRUE(platform::RunTask(h.runner, opened->ReadRecordBytesAsync(0)));
  EXPECT_FALSE(platform::RunTask(h.runner, opened->ReadRecordBytesAsync(2)));
  EXPECT_FALSE(platform::RunTask(h.runner, opened->ReadRecordBytesAsync(3)));
}

TEST(CatalogueContainer, RefusesABrokenTable) {
  ContentHarness h;
  // The table is a four-byte count, low byte first, then eight bytes of offset per record. Four
  // 0xFF bytes read as -1; a count of 2 with one offset is too short; with a count of 1 the table
  // ends at byte 12, so offset 2 points back into it.
  struct Case {
    const char* Name;
    platform::Bytes Bytes;
  } cases[] = {
      {"empty", {}},
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"table cut short", {2, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}},
      {"offset into the table", {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (auto& c : cases) {
    h.Put("c.bytes", c.Bytes);
    EXPECT_FALSE(platform::RunTask(h.runner, CatalogueContainer::OpenAsync(h.fs, "c.bytes")))
        << c.Name;
  }
}

TEST(Signal, AFlowResumesAtTheNextRaiseAndAStoppedOneNever) {
  Signal signal;
  // Signal and counter are parameters because the coroutine frame keeps those, whereas captures
  // would live in the lambda object.
  auto twice = [](Signal& s, int& count) -> platform::Task<void> {
    co_await s.Next();
    ++count;
    co_await s.Next();  // waits again inside the raise that resumed it
    ++count;
  };
  int waited = 0, stopped = 0;
  auto flow = platform::StartFlow(twice(signal, waited));
  auto other = platform::StartFlow(twice(signal, stopped));
  other.Cancel();
  // The resumed flow starts its second wait while this raise is still running. That wait must not
  // be served by the same raise, or the count would already be 2.
  signal.Raise();
  EXPECT_EQ(waited, 1);
  signal.Raise();
  EXPECT_EQ(waited, 2);
  EXPECT_TRUE(flow.Done());
  EXPECT_EQ(stopped, 0);
}

}  // namespace
}  // namespace tinfold::content
