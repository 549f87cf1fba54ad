/*
 * Runs the quit watchdog with short real time limits and lets it write into a temporary folder. A
 * test publishes a file, then plays the main thread by entering and leaving a draw or by answering
 * a signal. The outcome is read from the rescue count, the file on disk and the number of times
 * the program was asked to quit. Limits a test does not want to reach are set to 60 seconds.
 */
#include "app/quit_watchdog.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/desktop/atomic_file.hpp"
#include "platform/headless/temp_data_folder.hpp"

namespace tinfold::app {
namespace {

bool WaitFor(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

struct WatchdogFixture : ::testing::Test {
  platform::TempDataFolder folder;
  platform::RescueFiles rescue;
  std::atomic<int> asked{0};

  // A file that is missing reads as empty text, which is how a test sees that nothing was written.
  std::string Read(const std::string& path) {
    auto bytes = platform::ReadWholeFile(folder / path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
  void Publish(const std::string& text) {
    rescue.Publish("game", [text] {
      return std::vector<platform::RescueFiles::File>{
          {"progress.bytes", platform::Bytes(text.begin(), text.end())}};
    });
  }
};

// A draw that does not return writes the published files once, and again only for the
// next such draw; a quick one writes nothing.
TEST_F(WatchdogFixture, ADrawThatHangsWritesThePublishedFilesOncePerHang) {
  QuitWatchdog watchdog(rescue, folder.Path(), [&] { ++asked; }, {60, 60, 0.2});
  Publish("first");
  watchdog.EnterDisplay();
  watchdog.LeaveDisplay();
  watchdog.EnterDisplay();
  ASSERT_TRUE(WaitFor([&] { return watchdog.Rescues() == 1; }));
  EXPECT_EQ(Read("progress.bytes"), "first");
  Publish("second");
  // Well over twice the 0.2 second limit, so a repeated rescue of the same draw would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(watchdog.Rescues(), 1) << "once per hang";
  watchdog.LeaveDisplay();
  watchdog.EnterDisplay();
  ASSERT_TRUE(WaitFor([&] { return watchdog.Rescues() == 2; }));
  EXPECT_EQ(Read("progress.bytes"), "second");
  watchdog.LeaveDisplay();
  EXPECT_EQ(asked, 0);
}

// A signal the main thread takes is left to it: asked once, nothing written, no exit.
TEST_F(WatchdogFixture, ASignalTheMainThreadAnswersIsLeftToIt) {
  QuitWatchdog watchdog(rescue, folder.Path(), [&] { ++asked; }, {0.2, 0.4, 60});
  Publish("cells");
  watchdog.Signal();
  watchdog.Signal();
  ASSERT_TRUE(WaitFor([&] { return asked == 1; }));
  watchdog.Acknowledge();
  watchdog.ShutdownDone();
  // Outlasts both the 0.2 and the 0.4 second limit, so a late rescue or exit would still be
  // caught.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(watchdog.Rescues(), 0);
  EXPECT_EQ(Read("progress.bytes"), "");
}

}  // namespace
}  // namespace tinfold::app
