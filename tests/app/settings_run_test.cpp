// The player's settings file as the program reads it: what a value there changes in play.
#include <gtest/gtest.h>

#include <utility>

#include "app/program_run_test.hpp"

namespace tinfold::testing {
namespace {

using SettingsRunTest = ProgramRunTest;

// A bomb in the middle of the 9 × 7 imported picture paints the square its reach gives;
// a value out of range leaves the whole file aside, and the default stands.
TEST_F(SettingsRunTest, TheBombPaintsTheSquareOfThePlayersSetting) {
  const struct {
    const char* Settings;  // null: no file
    int Painted;
  } cases[] = {{nullptr, 49},
               {R"({"BombReach": 1})", 9},
               {R"({"BombReach": 2})", 25},
               {R"({"BombReach": 9})", 49}};
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Settings ? c.Settings : "no file");
    if (!std::exchange(first, false)) {  // a fresh data folder: the first game's help again
      fs::remove_all(root);
      SetUp();
    }
    if (c.Settings) PlayerSettings(c.Settings);
    const int status =
        Run("wait 2\nexpect-scene Lobby\nopen-picture ipx_1\npress CloseButton\nwait 0.5\n"
            "tool bucket off\ntool bomb on\ntap-cell 4 3\nexpect-painted " +
            std::to_string(c.Painted) + "\n");
    if (noScreen) GTEST_SKIP() << "no GL context";
    EXPECT_EQ(status, 0) << errors;
  }
}

}  // namespace
}  // namespace tinfold::testing
