#include "remote/finish_journal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/headless/await.hpp"
#include "support/content_harness.hpp"
#include "util/ascii.hpp"

namespace tinfold::content {
namespace {

using testing::ContentHarness;
using testing::LogCapture;

// The data folder of a process that a kill ends after `budget` writes and deletions:
// from then on nothing reaches the files and no call is answered, as after kill -9.
class KilledFileSystem final : public platform::FileSystem {
 public:
  using FileSystem::Append;
  using FileSystem::CreateFolder;
  using FileSystem::Delete;
  using FileSystem::DeleteFolder;
  using FileSystem::Exists;
  using FileSystem::ListFolder;
  using FileSystem::ReadAll;
  using FileSystem::WriteAll;
  KilledFileSystem(platform::FileSystem& inner, int budget) : inner(inner), budget(budget) {}

  bool Killed() const { return budget < 0; }

  void ReadAll(const std::string& path,
               std::function<void(Result<platform::Bytes>)> done) override {
    if (!Killed()) inner.ReadAll(path, std::move(done));
  }
  void WriteAll(const std::string& path, platform::Bytes data,
                std::function<void(Result<void>)> done) override {
    if (Spend()) inner.WriteAll(path, std::move(data), std::move(done));
  }
  void Append(const std::string& path, platform::Bytes data,
              std::function<void(Result<void>)> done) override {
    if (Spend()) inner.Append(path, std::move(data), std::move(done));
  }
  void Delete(const std::string& path, std::function<void(Result<void>)> done) override {
    if (Spend()) inner.Delete(path, std::move(done));
  }
  void CreateFolder(const std::string& path, std::function<void(Result<void>)> done) override {
    if (Spend()) inner.CreateFolder(path, std::move(done));
  }
  void ListFolder(const std::string& path,
                  std::function<void(Result<std::vector<std::string>>)> done) override {
    if (!Killed()) inner.ListFolder(path, std::move(done));
  }
  void DeleteFolder(const std::string& path, std::function<void(Result<void>)> done) override {
    if (Spend()) inner.DeleteFolder(path, std::move(done));
  }
  void Exists(const std::string& path, std::function<void(bool)> done) override {
    if (!Killed()) inner.Exists(path, std::move(done));
  }

 private:
  bool Spend() { return --budget >= 0; }
  platform::FileSystem& inner;
  int budget;
};

// One run of the game on the shared data folder: its services, as the start-up makes
// them, on a file system that a kill may end.
struct GameRun {
  GameRun(ContentHarness& h, int budget)
      : files(h.fs, budget),
        helpers(files, h.web, testing::PackagedUrl),
        game(helpers),
        player(h.prefs, h.clock) {
    LogCapture quiet;
    remote = std::make_unique<RemoteDataService>(h.prefs, helpers, nullptr);
    game.Data.Pictures.Set("cat", Picture{6, 4, 3, 1, false, 3, 2});
    game.Import.Pictures.Set("ipx_4", Picture{3, 3, 2, -1, false, 1, 1});
    if (auto save = GameSave::Parse(h.Text(GameService::SaveFile))) game.Save = std::move(*save);
    h.Settle();
  }
  FinishServices Services() { return {files, game, player, *remote}; }

  KilledFileSystem files;
  FileHelpers helpers;
  GameService game;
  PlayerService player;
  std::unique_ptr<RemoteDataService> remote;
};

struct FinishJournalTest : ::testing::Test {
  void SetUp() override {
    for (const char* folder : {"process", "thumbnails"}) {
      h.fs.CreateFolder(folder, [](Result<void>) {});
    }
    GameSave save;
    save.Pictures.Set("cat", PictureSave{24, 50, Started(), DateTime::Unset()});
    h.Put(GameService::SaveFile, save.ToJson());
    // A finish of "cat" from before the last merge: this one is counted besides it.
    h.Put(DatabaseTmp::FileName, R"({"painteds":["cat"],"times":{"cat":7}})");
    h.Put("process/cat.bytes", "marks");
  }
  static DateTime Started() { return *ParseIsoDate("2024-03-01T10:00:00+00:00"); }
  static DateTime Ended() { return *ParseIsoDate("2024-03-02T11:30:00+00:00"); }

  // Finishes "cat" after 90 s of play in a run that a kill ends after `budget` writes.
  void FinishKilledAfter(int budget) {
    GameRun run(h, budget);
    auto services = run.Services();
    auto flow = platform::StartFlow(
        FinishJournal::Commit(services, FinishJournal::Prepare(services, "cat", 24, 90, Ended())));
    h.Settle();
  }
  // The next start: the records are read and the broken-off finish completed.
  bool Restart(int budget = 1000) {
    GameRun run(h, budget);
    auto flow = platform::StartFlow(Resumed(run.Services()));
    h.Settle();
    return resumed;
  }
  platform::Task<void> Resumed(FinishServices services) {
    resumed = co_await FinishJournal::Resume(services);
  }

  void ExpectFinishedOnce(const std::string& trace) {
    SCOPED_TRACE(trace);
    auto save = GameSave::Parse(h.Text(GameService::SaveFile));
    ASSERT_TRUE(save);
    const auto* cat = save->Pictures.Find("cat");
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->End, Ended());
    EXPECT_EQ(cat->Start, Started());
    EXPECT_EQ(cat->Time, 90);
    auto pending = DatabaseTmp::Parse(h.Text(DatabaseTmp::FileName));
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->painteds, (std::vector<std::string>{"cat", "cat"}));
    EXPECT_EQ(*pending->times.Find("cat"), 97);
    EXPECT_FALSE(h.Has("process/cat.bytes"));
    EXPECT_FALSE(h.Has(FinishJournal::FileName));
  }

  ContentHarness h;
  bool resumed = false;
};

TEST_F(FinishJournalTest, AFinishRecordsTheEndCountsOnceAndLeavesNoProgressOrJournal) {
  FinishKilledAfter(1000);
  ExpectFinishedOnce("not killed");
  EXPECT_FALSE(Restart());
  ExpectFinishedOnce("a start after it");
}

// The finish writes the journal, the save records, the pending changes, deletes the
// progress file and the journal: a kill after any of them, and a second kill while
// the next start completes it, neither loses the finish nor counts it twice.
TEST_F(FinishJournalTest, AKillAtAnyStepIsCompletedByTheNextStartExactlyOnce) {
  constexpr int Writes = 5;
  for (int killed = 1; killed < Writes; ++killed) {
    for (int again = 0; again <= Writes; ++again) {
      SetUp();
      h.fs.Files().erase(FinishJournal::FileName);
      FinishKilledAfter(killed);
      ASSERT_TRUE(h.Has(FinishJournal::FileName)) << killed;
      Restart(again);
      Restart();
      ExpectFinishedOnce("killed after " + std::to_string(killed) + " writes, then after " +
                         std::to_string(again));
    }
  }
}

TEST_F(FinishJournalTest, AKillBeforeTheJournalLeavesThePictureAsItWas) {
  const auto before = h.fs.Files();
  FinishKilledAfter(0);
  EXPECT_FALSE(Restart());
  EXPECT_EQ(h.fs.Files(), before);
}

TEST_F(FinishJournalTest, ImportedPicturesCountNothing) {
  {
    GameRun run(h, 1000);
    auto services = run.Services();
    auto flow = platform::StartFlow(
        FinishJournal::Commit(services, FinishJournal::Prepare(services, "ipx_4", 9, 30, Ended())));
    h.Settle();
    EXPECT_TRUE(run.game.Save.Pictures.Find("ipx_4")->IsFinished());
  }
  auto pending = DatabaseTmp::Parse(h.Text(DatabaseTmp::FileName));
  EXPECT_EQ(pending->painteds, std::vector<std::string>{"cat"});
}

// A journal is applied only as the game writes it: its name becomes paths and record
// keys, its numbers go into the save record and the shared counters.
TEST_F(FinishJournalTest, AJournalTheGameCouldNotHaveWrittenIsKeptAsideAndChangesNothing) {
  const PictureFinish good{"cat", 24, 90, Ended(), true, 1};
  struct Case {
    const char* What;
    std::string Journal;
  };
  auto with = [&](auto change) {
    PictureFinish finish = good;
    change(finish);
    return finish.ToJson();
  };
  const Case cases[] = {
      {"cut off", "{\"Pict"},
      {"a path for a name", with([](auto& f) { f.Picture = "../../../gamesave"; })},
      {"a picture the game does not have", with([](auto& f) { f.Picture = "dog"; })},
      {"an import the game does not have",
       with([](auto& f) { f.Picture = "ipx_9", f.Shared = false; })},
      {"a negative play time", with([](auto& f) { f.Time = -2147483647 - 1; })},
      {"another size than the picture's", with([](auto& f) { f.Size = 25; })},
      {"a catalogue picture not counted", with([](auto& f) { f.Shared = false; })},
      {"an import counted", with([](auto& f) { f.Picture = "ipx_4", f.Size = 9; })},
      {"a negative count of earlier finishes", with([](auto& f) { f.PaintedsBefore = -1; })},
  };
  for (const auto& c : cases) {
    h.fs.Files().clear();
    SetUp();
    h.Put(FinishJournal::FileName, c.Journal);
    auto before = h.fs.Files();
    before.erase(FinishJournal::FileName);
    LogCapture log;
    EXPECT_FALSE(Restart()) << c.What;
    EXPECT_TRUE(log.Contains("finishing.json is broken")) << c.What;
    EXPECT_EQ(h.Text("finishing.json.broken"), c.Journal) << c.What;
    auto after = h.fs.Files();
    after.erase("finishing.json.broken");
    EXPECT_EQ(after, before) << c.What;
  }
  // The same journal as the game writes it is completed.
  h.fs.Files().clear();
  SetUp();
  h.Put(FinishJournal::FileName, good.ToJson());
  EXPECT_TRUE(Restart());
  EXPECT_TRUE(GameSave::Parse(h.Text(GameService::SaveFile))->Pictures.Find("cat")->IsFinished());
}

TEST(PictureFinish, JsonRoundTrip) {
  PictureFinish finish{"cat", 24, 90, *ParseIsoDate("2024-03-02T11:30:00+00:00"), true, 2};
  auto back = PictureFinish::Parse(finish.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, finish);
  EXPECT_FALSE(PictureFinish::Parse(R"({"Picture":"cat"})"));  // no end: no finish
}

}  // namespace
}  // namespace tinfold::content
