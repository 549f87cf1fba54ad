// The daily read from the content server's counters snapshot, with the database's node
// as the fallback, against the loopback fakes and a file:// content folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/folders.hpp"
#include "platform/headless/temp_data_folder.hpp"
#include "remote/counters_snapshot.hpp"
#include "shared_counters_harness.hpp"

namespace tinfold::content {
namespace {

using namespace testing;

PictureSocial Shown(const RemoteDataService& service, const std::string& name) {
  const auto* s = service.SocialData.PictureSocial.Find(name);
  return s ? *s : PictureSocial{};
}

struct SnapshotRuns : ::testing::Test {
  SharedCountersHarness h;
  Device device{h.runner};
  std::string content = h.services.Settings().ContentServerUrl;

  // One run that reads the snapshot at `url`; checks run while it is still up.
  template <class Check>
  void RunWith(const std::string& url, Check check) {
    auto run = h.StartWithContent(device, url);
    ASSERT_TRUE(h.Pump([&] { return run->finished; }));
    check(run->service);
    h.Quit(*run);
  }
  int NodeReads() const { return h.services.Requests("GET", "/db/pictures.json"); }
};

TEST_F(SnapshotRuns, TheSnapshotIsShownWithTheOwnChangesAndNoNodeIsRead) {
  h.services.SetValue("pictures", Json{{"a", {{"like", 4}}}, {"b", {{"paint", 2}}}});
  h.services.PublishSnapshot();
  DatabaseTmp pending;
  pending.Like("a");
  pending.AddPaint("b");
  pending.AddPainted("c", 100);
  SharedCountersHarness::WritePending(device, pending);

  // The snapshot predates this run's flush: the flushed changes are added on top.
  RunWith(content, [&](RemoteDataService& s) {
    EXPECT_EQ(Shown(s, "a"), (PictureSocial{4, 0, 0, 0}));
    EXPECT_EQ(s.LikeCount("a"), 5);
    EXPECT_EQ(Shown(s, "b"), (PictureSocial{0, 3, 0, 0}));
    EXPECT_EQ(Shown(s, "c"), (PictureSocial{0, 0, 1, 100}));
  });
  EXPECT_EQ(NodeReads(), 0);
  EXPECT_EQ(h.services.Value("pictures/a/like"), 5);
  EXPECT_EQ(h.services.Value("pictures/c/time"), 100);

  // The next snapshot holds the sent like: the toggle's +1 does not count it again.
  h.services.PublishSnapshot();
  h.NextDay();
  RunWith(content, [&](RemoteDataService& s) {
    EXPECT_EQ(s.LikeCount("a"), 5);
    EXPECT_EQ(Shown(s, "b"), (PictureSocial{0, 3, 0, 0}));
    EXPECT_EQ(Shown(s, "c"), (PictureSocial{0, 0, 1, 100}));
  });
  EXPECT_EQ(NodeReads(), 0);
  EXPECT_EQ(h.services.Requests("GET", "/content/counters.json.gz"), 2);
}

TEST_F(SnapshotRuns, AnUnchangedSnapshotCostsA304AndAChangedOneReplacesTheCounters) {
  h.services.SetValue("pictures", Json{{"a", {{"like", 4}, {"time", 60}}}});
  h.services.PublishSnapshot();
  RunWith(content, [&](RemoteDataService& s) {
    EXPECT_EQ(Shown(s, "a"), (PictureSocial{4, 0, 0, 60}));
  });
  ASSERT_EQ(h.services.SnapshotBodiesSent(), 1);
  ASSERT_TRUE(device.prefs.Has(SnapshotSource::EtagKey));

  // Others' changes reach the node, but no new snapshot is published yet.
  h.services.SetValue("pictures/a/like", 40);
  auto before = device.prefs.GetString(RemoteDataService::FetchSocialDateKey, "");
  h.NextDay();
  RunWith(content, [&](RemoteDataService& s) {
    EXPECT_EQ(Shown(s, "a"), (PictureSocial{4, 0, 0, 60}));
  });
  EXPECT_EQ(h.services.SnapshotBodiesSent(), 1);
  EXPECT_EQ(h.services.Requests("GET", "/content/counters.json.gz"), 2);
  EXPECT_NE(device.prefs.GetString(RemoteDataService::FetchSocialDateKey, ""), before);

  h.services.PublishSnapshot();
  h.NextDay();
  RunWith(content, [&](RemoteDataService& s) {
    EXPECT_EQ(Shown(s, "a"), (PictureSocial{40, 0, 0, 60}));
  });
  EXPECT_EQ(h.services.SnapshotBodiesSent(), 2);

  // Without its copy in the data folder the device asks for the whole file again.
  device.fs.Files().erase(CountersSnapshot::FileName);
  h.NextDay();
  RunWith(content, [&](RemoteDataService& s) {
    EXPECT_EQ(Shown(s, "a"), (PictureSocial{40, 0, 0, 60}));
  });
  EXPECT_EQ(h.services.SnapshotBodiesSent(), 3);
  EXPECT_EQ(NodeReads(), 0);
}

TEST_F(SnapshotRuns, OnlyAServerWithoutASnapshotSendsTheReadToTheDatabase) {
  h.services.SetValue("pictures", Json{{"a", {{"like", 4}}}});
  h.services.PublishSnapshot();
  RunWith(content, [](RemoteDataService&) {});

  // The content server is down: the counters stay, and the database is not read instead.
  h.services.SetValue("pictures/a/like", 9);
  h.services.FailNext("GET", "/content/", Fault{FaultKind::Status, 503});
  auto before = device.prefs.GetString(RemoteDataService::FetchSocialDateKey, "");
  h.NextDay();
  RunWith(content, [&](RemoteDataService& s) {
    EXPECT_EQ(Shown(s, "a"), (PictureSocial{4, 0, 0, 0}));
  });
  EXPECT_EQ(NodeReads(), 0);
  EXPECT_EQ(device.prefs.GetString(RemoteDataService::FetchSocialDateKey, ""), before);

  // It has no snapshot (404): the node is read.
  h.services.WithdrawSnapshot();
  RunWith(content, [&](RemoteDataService& s) {
    EXPECT_EQ(Shown(s, "a"), (PictureSocial{9, 0, 0, 0}));
  });
  EXPECT_EQ(NodeReads(), 1);
}

TEST_F(SnapshotRuns, AFileContentFolderServesItTooAndItsAbsenceFallsBackToTheNode) {
  platform::TempDataFolder folder;
  OrderedMap<PictureSocial> published;
  published.Set("a", {7, 1, 1, 30});
  auto file = CountersSnapshot::Write({"a", "b"}, published);
  ASSERT_TRUE(file);
  {
    std::ofstream out(folder / CountersSnapshot::FileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file->data()),
              static_cast<std::streamsize>(file->size()));
  }
  h.services.SetValue("pictures", Json{{"a", {{"like", 2}}}});
  const std::string url = platform::FileUrl(folder.Path()) + "/";
  RunWith(url, [&](RemoteDataService& s) {
    EXPECT_EQ(Shown(s, "a"), (PictureSocial{7, 1, 1, 30}));
    EXPECT_EQ(Shown(s, "b"), PictureSocial{});
  });
  EXPECT_EQ(NodeReads(), 0);

  std::filesystem::remove(folder / CountersSnapshot::FileName);
  h.NextDay();
  RunWith(url, [&](RemoteDataService& s) {
    EXPECT_EQ(Shown(s, "a"), (PictureSocial{2, 0, 0, 0}));
  });
  EXPECT_EQ(NodeReads(), 1);
}

}  // namespace
}  // namespace tinfold::content
