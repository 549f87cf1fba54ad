// The program itself, run headless with scripts: exit statuses and screenshots.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

#include "support/past_first_start.hpp"

namespace {

namespace fs = std::filesystem;

class HeadlessRunTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tinfold-headless-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root / "data");
    fs::create_directories(root / "assets");  // nothing packaged: the start-up goes on regardless
  }
  void TearDown() override { fs::remove_all(root); }

  // The exit status of `tinfold` running `script`; its error output lands in `errors`.
  int Run(const std::string& script, const std::string& screen = "360x640") {
    std::ofstream(root / "script.txt") << script;
    std::string command = std::string("'") + TINFOLD_PROGRAM + "' --headless --screen " + screen +
                          " --data-dir '" + (root / "data").string() + "' --assets '" +
                          (root / "assets").string() + "' --script '" +
                          (root / "script.txt").string() + "' >'" + (root / "out.txt").string() +
                          "' 2>'" + (root / "err.txt").string() + "'";
    int status = std::system(command.c_str());
    std::ifstream err(root / "err.txt");
    errors.assign(std::istreambuf_iterator<char>(err), {});
    std::ifstream out(root / "out.txt");
    output.assign(std::istreambuf_iterator<char>(out), {});
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 1 && errors.find("no GL context") != std::string::npos) noScreen = true;
    return code;
  }

  // Past the first start, so the run opens the loading scene rather than the tutorial.
  void PastFirstStart() { tinfold::testing::MarkTutorialDone(root / "data"); }

  bool noScreen = false;

  fs::path root;
  std::string errors, output;
};

TEST_F(HeadlessRunTest, ScriptReachesTheLobbyAndWritesAScreenshotOfTheWindowSize) {
  PastFirstStart();
  auto shot = (root / "lobby.png").string();
  int status = Run("frames 3\nexpect-scene Loading\nwait 2\nexpect-scene Lobby\nscreenshot " +
                   shot + "\ncontrols\nquit\n");
  if (noScreen) GTEST_SKIP() << "no GL context";
  ASSERT_EQ(status, 0) << errors;
  std::ifstream png(shot, std::ios::binary);
  std::string head(24, '\0');
  ASSERT_TRUE(png.read(head.data(), 24));
  EXPECT_EQ(head.substr(1, 3), "PNG");
  auto be32 = [&](int at) {
    return (static_cast<unsigned char>(head[at]) << 24) |
           (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) |
           static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_EQ(be32(16), 360);
  EXPECT_EQ(be32(20), 640);
  // The quit saved the player state into the data folder's store.
  EXPECT_TRUE(fs::exists(root / "data" / "preferences.sqlite"));
}

TEST_F(HeadlessRunTest, FailedExpectationIsOneAndBadLineIsTwo) {
  EXPECT_EQ(Run("frames 3\nexpect-scene Game\n"), 1);
  if (noScreen) GTEST_SKIP() << "no GL context";
  EXPECT_NE(errors.find("line 2: expected the scene 'Game'"), std::string::npos) << errors;
  EXPECT_EQ(Run("frames 3\npress Nothing Here\n"), 1);
  EXPECT_EQ(Run("frames 3\nzoom 2\n"), 2);
  EXPECT_NE(errors.find("line 2: unknown command 'zoom'"), std::string::npos) << errors;
}

TEST_F(HeadlessRunTest, WaitSceneWaitsForTheSceneAndRunNeedsAWindow) {
  PastFirstStart();
  EXPECT_EQ(Run("wait-scene Lobby\nexpect-scene Lobby\nquit\n"), 0) << errors;
  if (noScreen) GTEST_SKIP() << "no GL context";
  EXPECT_EQ(Run("wait-scene Nowhere\n"), 1);
  EXPECT_NE(errors.find("the scene 'Nowhere' did not open"), std::string::npos) << errors;
  EXPECT_EQ(Run("wait-scene Lobby\nrun 1\n"), 1);
  EXPECT_NE(errors.find("run needs a window"), std::string::npos) << errors;
}

// One Escape too many keeps the window: the lobby asks first, and only Yes quits.
TEST_F(HeadlessRunTest, EscapeOnTheLobbyAsksBeforeTheRunEnds) {
  PastFirstStart();
  int status =
      Run("wait 2\nexpect-scene Lobby\nkey Escape\nwait 0.5\nexpect-scene Confirm\n"
          "key Escape\nwait 0.5\nexpect-scene Lobby\npress NoButton\n");
  if (noScreen) GTEST_SKIP() << "no GL context";
  EXPECT_EQ(status, 1) << "No answered the second Escape: the button is gone";
  status =
      Run("wait 2\nexpect-scene Lobby\nkey Escape\nwait 0.5\nexpect-scene Confirm\n"
          "press YesButton\nframes 2\nexpect-scene Nowhere\n");
  EXPECT_EQ(status, 0) << errors;
  EXPECT_TRUE(fs::exists(root / "data" / "preferences.sqlite"));
}

// What a desktop sends to end a program (systemd, a terminal's Ctrl+C, `kill`): the run
// stops as if the window were closed, and the player state is saved on the way out.
TEST_F(HeadlessRunTest, TerminationSignalEndsTheRunCleanlyWithThePlayerStateSaved) {
  std::ofstream(root / "script.txt") << "wait 2\nexpect-scene Lobby\nframe-stats\nwait 1000000\n";
  for (int signal : {SIGTERM, SIGINT}) {
    fs::remove_all(root / "data");
    fs::create_directories(root / "data");
    PastFirstStart();
    fs::remove(root / "out.txt");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child takes the signals as a program started from a terminal does.
      ::signal(SIGINT, SIG_DFL);
      ::signal(SIGTERM, SIG_DFL);
      std::string data = (root / "data").string(), assets = (root / "assets").string(),
                  script = (root / "script.txt").string();
      std::freopen((root / "err.txt").c_str(), "w", stderr);
      std::freopen((root / "out.txt").c_str(), "w", stdout);
      execl(TINFOLD_PROGRAM, TINFOLD_PROGRAM, "--headless", "--screen", "360x640", "--data-dir",
            data.c_str(), "--assets", assets.c_str(), "--script", script.c_str(), nullptr);
      _exit(127);
    }
    // Until the script is past the lobby and prints the frame statistics.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    bool exited = false;
    while ((!fs::exists(root / "out.txt") || fs::file_size(root / "out.txt") == 0) &&
           std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!exited) {
      kill(pid, signal);
      auto killAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > killAt) {
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
          FAIL() << "signal " << signal << " did not end the run";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    std::ifstream err(root / "err.txt");
    errors.assign(std::istreambuf_iterator<char>(err), {});
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1 &&
        errors.find("no GL context") != std::string::npos) {
      GTEST_SKIP() << "no GL context";
    }
    ASSERT_FALSE(exited) << "the run ended before the signal: " << errors;
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal << " killed the run: " << errors;
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
    // The quit stored the player state: its key is in the store (or its log).
    std::string stored;
    for (const char* file : {"preferences.sqlite", "preferences.sqlite-wal"}) {
      std::ifstream in(root / "data" / file, std::ios::binary);
      stored.append(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(stored.find("cgs"), std::string::npos) << "signal " << signal;
  }
}

// Two games on one folder would each write their records over the other's.
TEST_F(HeadlessRunTest, ASecondGameOnTheSameDataFolderSaysSoAndExitsOne) {
  int held = ::open((root / "data" / "tinfold.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(Run("quit\n"), 1);
  EXPECT_NE(errors.find("already running with the data folder " + (root / "data").string()),
            std::string::npos)
      << errors;
  EXPECT_FALSE(fs::exists(root / "data" / "preferences.sqlite"));
  ::close(held);
  EXPECT_NE(Run("quit\n"), 1) << errors;
}

TEST_F(HeadlessRunTest, TemporaryFilesOfAKilledRunAreGoneAfterTheStart) {
  fs::create_directories(root / "data" / "process");
  // The names a run with this very process id would have used.
  const std::string stale = ".tmp-" + std::to_string(::getpid()) + "-0-";
  std::ofstream(root / "data" / (stale + "gamesave.json")) << "{\"Pic";
  std::ofstream(root / "data" / "process" / (stale + "cat.bytes")) << "x";
  int status = Run("quit\n");
  if (noScreen) GTEST_SKIP() << "no GL context";
  EXPECT_EQ(status, 0) << errors;
  EXPECT_FALSE(fs::exists(root / "data" / (stale + "gamesave.json")));
  EXPECT_FALSE(fs::exists(root / "data" / "process" / (stale + "cat.bytes")));
}

// Without a display a window would open nowhere: one line says what to do, before the
// data folder is touched.
TEST(ProgramDisplay, WithoutADisplayOneLineSaysWhatToDoAndTheRunEndsWithOne) {
  char pattern[] = "/tmp/tinfold-nodisplay-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path root = pattern;
  std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") +
                        TINFOLD_PROGRAM + "' --data-dir '" + (root / "data").string() + "' 2>'" +
                        (root / "err.txt").string() + "'";
  int status = std::system(command.c_str());
  std::ifstream err(root / "err.txt");
  std::string errors(std::istreambuf_iterator<char>(err), {});
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(errors,
            "tinfold: no display: set DISPLAY or WAYLAND_DISPLAY, or run with --headless\n");
  EXPECT_FALSE(fs::exists(root / "data"));
  fs::remove_all(root);
}

// --version names the release and the commit, so a report says which build it is from.
TEST(ProgramVersion, NamesTheVersionAndTheCommit) {
  std::string command = std::string("'") + TINFOLD_PROGRAM + "' --version";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  ASSERT_EQ(pclose(pipe), 0);
  std::regex expected(std::string("tinfold ") + TINFOLD_PROJECT_VERSION +
                      R"( \(commit ([0-9a-f]{12}(-modified)?|unknown)\)\n)");
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

}  // namespace
