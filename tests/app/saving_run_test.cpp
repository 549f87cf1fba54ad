// What the program keeps when it ends: a quit right after painting, and a finish that
// a kill broke off, completed by the next start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "app/program_run_test.hpp"
#include "picture/progress_file.hpp"
#include "records/game_records.hpp"
#include "records/social_records.hpp"
#include "remote/finish_journal.hpp"

namespace tinfold::testing {
namespace {

using SavingRunTest = ProgramRunTest;

TEST_F(SavingRunTest, QuittingRightAfterPaintingKeepsWhatWasPainted) {
  // Three taps and quit at once, well before the save that follows a burst.
  const int status =
      Run("wait 15\nexpect-scene Lobby\nopen-picture ipx_1\npress CloseButton\nwait 0.5\ntool "
          "bucket on\ntool bomb off\n"
          "tap-cell 1 0\ntap-cell 4 0\ntap-cell 7 0\nquit\n");
  // Asked before the status, since a program without a GL context ends with an error status that
  // is no failure of this test.
  if (noScreen) GTEST_SKIP() << "no GL context";
  ASSERT_EQ(status, 0) << errors;
  // The picture has 9 × 7 = 63 cells, the count the decoder is given.
  auto marks = picture::ProgressFile::Decode(ReadBytes(root / "data/process/ipx_1.bytes"), 63);
  ASSERT_TRUE(marks) << errors;
  // A painted cell is marked 255. The three bucket fills cover nine cells between them, so a lower
  // count means that a tap was lost at the quit.
  EXPECT_EQ(std::count(marks->begin(), marks->end(), 255), 9);
  auto save = content::GameSave::Parse(ReadText(root / "data/gamesave.json"));
  ASSERT_TRUE(save);
  ASSERT_NE(save->Pictures.Find("ipx_1"), nullptr);
  // Nine of 63 cells are painted, so the record must exist without counting as finished.
  EXPECT_FALSE(save->Pictures.Find("ipx_1")->IsFinished());
  EXPECT_TRUE(fs::exists(root / "data/thumbnails/ipx_1.png"));
}

TEST_F(SavingRunTest, AFinishThatAKillBrokeOffIsCompletedByTheNextStart) {
  auto catalogue = content::GameData::Parse(ReadText(fs::path(TINFOLD_ASSETS) / "gamedata.json"));
  // The size is checked before At(0) takes the first picture. Taking whichever comes first keeps
  // the test free of any picture's name.
  ASSERT_TRUE(catalogue && catalogue->Pictures.Size() > 0);
  const auto& [name, entry] = catalogue->Pictures.At(0);
  // Killed after the journal and the save record, before the pending changes.
  content::PictureFinish finish{name, static_cast<std::int32_t>(entry.CellCount()),
                                321,  *content::ParseIsoDate("2024-05-01T09:00:00+00:00"),
                                true, 0};
  content::GameSave save;
  // The record carries the size, the 321 and the end time of the journal entry, as if both had
  // been written by one finish.
  save.Pictures.Set(name, content::PictureSave{finish.Size, 321, finish.End, finish.End});
  std::ofstream(root / "data/gamesave.json") << save.ToJson();
  std::ofstream(root / "data" / content::FinishJournal::FileName) << finish.ToJson();
  fs::create_directories(root / "data/process");
  // The content is no real progress data; the test only asks whether the file is gone after the
  // next start.
  std::ofstream(root / "data/process" / (name + ".bytes")) << "marks";

  const int status = Run("wait 15\nexpect-scene Lobby\nquit\n");
  if (noScreen) GTEST_SKIP() << "no GL context";
  ASSERT_EQ(status, 0) << errors;
  EXPECT_FALSE(fs::exists(root / "data" / content::FinishJournal::FileName));
  EXPECT_FALSE(fs::exists(root / "data/process" / (name + ".bytes")));
  auto pending = content::DatabaseTmp::Parse(ReadText(root / "data/db_tmp.json"));
  ASSERT_TRUE(pending) << errors;
  // The whole list is compared, so a finish entered twice fails as well as one left out.
  EXPECT_EQ(pending->painteds, std::vector<std::string>{name});
  EXPECT_EQ(*pending->times.Find(name), 321);
  auto saved = content::GameSave::Parse(ReadText(root / "data/gamesave.json"));
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->Pictures.Find(name)->IsFinished());
}

// A display that blocks the main thread, then SIGTERM: the watchdog writes what was
// painted and ends the game within seconds, with status 0, its folder free again.
TEST_F(SavingRunTest, ASignalEndsAGameWhoseDisplayDoesNotAnswerWithThePaintingSaved) {
  // The stall of 120 seconds is longer than the 20 seconds allowed after the signal, so an end
  // within that time cannot come from the stall running out.
  std::ofstream(root / "script.txt")
      << "wait 15\nexpect-scene Lobby\nopen-picture ipx_1\npress CloseButton\nwait 0.5\n"
         "tool bucket on\ntool bomb off\ntap-cell 1 0\ntap-cell 4 0\ntap-cell 7 0\nstall 120\n";
  // The game is started by hand here, because the test needs its process id to signal it while it
  // runs.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGTERM, SIG_DFL);
    std::freopen((root / "err.txt").c_str(), "w", stderr);
    std::freopen((root / "out.txt").c_str(), "w", stdout);
    // Named strings, as the pointers from c_str() must stay valid until execl has taken them.
    const std::string data = (root / "data").string(), script = (root / "script.txt").string();
    execl(TINFOLD_PROGRAM, TINFOLD_PROGRAM, "--headless", "--seed", "7", "--screen", "1080x1920",
          "--data-dir", data.c_str(), "--assets", TINFOLD_ASSETS, "--script", script.c_str(),
          nullptr);
    // Reached only when execl fails. _exit leaves without running the exit handlers or flushing
    // the stream buffers copied from the test process.
    _exit(127);
  }
  int status = 0;
  // Polls every 20 ms and asks once more after the deadline. `done` may therefore be called again
  // after it has answered true and must give the same answer.
  auto waitFor = [&](auto done, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  };
  bool exited = false;
  const bool stalled = waitFor(
      [&] {
        // A child can be reaped only once; a further waitpid would return -1. The flag keeps the
        // first success, and `status` with it.
        exited = exited || waitpid(pid, &status, WNOHANG) == pid;
        return exited || ReadText(root / "out.txt").find("stalling") != std::string::npos;
      },
      60);
  errors = ReadText(root / "err.txt");
  if (exited && WIFEXITED(status) && WEXITSTATUS(status) == 1 &&
      errors.find("no GL context") != std::string::npos) {
    GTEST_SKIP() << "no GL context";
  }
  // The wait also ends with true when the game exits early, so both flags are needed to know that
  // it is still running.
  ASSERT_TRUE(stalled && !exited) << errors;
  // The word is printed ahead of the blocking; the pause lets the game get into the stall before
  // the signal comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto signalled = std::chrono::steady_clock::now();
  kill(pid, SIGTERM);
  exited = false;
  if (!waitFor([&] { return exited = exited || waitpid(pid, &status, WNOHANG) == pid; }, 20)) {
    // The child is killed and reaped before the failure is reported, so no stalled game outlives
    // the test.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "SIGTERM did not end a stalled game";
  }
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(10));
  errors = ReadText(root / "err.txt");
  // The exit status means something only after a normal exit; a game that simply died of SIGTERM
  // stops here.
  ASSERT_TRUE(WIFEXITED(status)) << errors;
  EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
  // The message ties the ending to the watchdog, so an exit by another path does not pass for it.
  EXPECT_NE(errors.find("watchdog: the game does not answer the signal"), std::string::npos)
      << errors;
  auto marks = picture::ProgressFile::Decode(ReadBytes(root / "data/process/ipx_1.bytes"), 63);
  ASSERT_TRUE(marks) << errors;
  // The same nine cells as after an orderly quit.
  EXPECT_EQ(std::count(marks->begin(), marks->end(), 255), 9);
  EXPECT_EQ(Run("wait 15\nexpect-scene Lobby\nquit\n"), 0) << "the folder is free: " << errors;
}

}  // namespace
}  // namespace tinfold::testing
