#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/desktop/folder_locator.hpp"
#include "platform/desktop/window_state_file.hpp"
#include "platform/headless/log_capture.hpp"
#include "platform/headless/temp_data_folder.hpp"

namespace tinfold::platform {
namespace {

TEST(WindowStateTest, KeptInTheStateFolderAndReadBackAsItWasLeft) {
  TempDataFolder root;
  // The folder does not exist yet on a first run: saving makes it.
  const std::string path = root / "state/tinfold/window.json";
  Folders folders;
  folders.State = root / "state/tinfold";
  EXPECT_EQ(WindowStatePath(folders), path);
  EXPECT_FALSE(LoadWindowState(path));  // first start: the default, and no warning
  for (const WindowState& state :
       {WindowState{1200, 800, Vec2{-300, 40}, true}, WindowState{540, 960, std::nullopt, false}}) {
    ASSERT_TRUE(SaveWindowState(path, state));
    EXPECT_EQ(LoadWindowState(path), state);
  }
}

TEST(WindowStateTest, ABrokenFileFallsBackToTheDefaultWindow) {
  const char* broken[] = {
      "",
      "{\"Width\": 540, \"Height\"",          // cut off
      "[540, 960]",                           // no object
      "{\"Height\": 960}",                    // no width
      "{\"Width\": 0, \"Height\": 960}",      // no size
      "{\"Width\": 540, \"Height\": 99999}",  // larger than any display
      "{\"Width\": 540.5, \"Height\": 960}",
      "{\"Width\": \"540\", \"Height\": 960}",
      "{\"Width\": 540, \"Height\": 960, \"X\": 10}",  // a place needs both
      "{\"Width\": 540, \"Height\": 960, \"X\": 10, \"Y\": 1e9}",
      "{\"Width\": 540, \"Height\": 960, \"Fullscreen\": 1}",
  };
  TempDataFolder root;
  const std::string path = root / "window.json";
  for (const char* text : broken) {
    std::ofstream(path, std::ios::trunc) << text;
    LogCapture log;
    EXPECT_FALSE(LoadWindowState(path)) << text;
    EXPECT_TRUE(log.Contains("window.json")) << text;
  }
  // Unknown members are fine, and the full-screen switch may be left out.
  std::ofstream(path, std::ios::trunc) << R"({"Width": 700, "Height": 500, "Monitor": 2})";
  EXPECT_EQ(LoadWindowState(path), (WindowState{700, 500, std::nullopt, false}));
}

// A huge file (sparse, 1 GiB) is refused from its size and moved aside, not read.
TEST(WindowStateTest, AHugeFileIsRefusedUnreadAndKeptAside) {
  TempDataFolder root;
  const std::string path = root / "window.json";
  std::ofstream(path) << R"({"Width": 700, "Height": 500})";
  std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
  LogCapture log;
  EXPECT_FALSE(LoadWindowState(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path + ".broken"), std::uintmax_t{1} << 30);
  EXPECT_TRUE(log.Contains("window.json.broken"));
}

}  // namespace
}  // namespace tinfold::platform
