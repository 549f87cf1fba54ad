// The first start of the program on a fresh data folder: the tutorial, then the game.
#include <gtest/gtest.h>

#include <string>

#include "app/program_run_test.hpp"

namespace tinfold {
namespace {

// Runs the program on a folder without preferences. The base SetUp must come first: it creates the
// folder and marks the tutorial as done, which FirstStart then undoes by deleting the preferences
// files.
class TutorialRunTest : public testing::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    FirstStart();
  }
  // The search resumes one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(TutorialRunTest, FirstStartWalksTheTutorialIntoTheLobbyAndTheNextStartSkipsIt) {
  int status = Run(WalkTutorial() + "wait 15\nexpect-scene Lobby\nquit\n");
  if (noScreen) GTEST_SKIP() << "no GL context";
  ASSERT_EQ(status, 0) << errors;
  auto analytics = testing::ReadText(root / "data" / "analytics.jsonl");
  auto begin = analytics.find("tutorial_begin"), complete = analytics.find("tutorial_complete");
  ASSERT_NE(begin, std::string::npos) << analytics;
  ASSERT_NE(complete, std::string::npos) << analytics;
  EXPECT_LT(begin, complete);

  // Uses the same data folder without another FirstStart, so this run sees the preferences the
  // first one left.
  ASSERT_EQ(Run("frames 2\nexpect-scene Loading\nwait 15\nexpect-scene Lobby\nquit\n"), 0)
      << errors;
  // Exactly one means that the first run's entry is still there and the second run added none.
  EXPECT_EQ(Count(testing::ReadText(root / "data" / "analytics.jsonl"), "tutorial_begin"), 1u);
}

TEST_F(TutorialRunTest, TutorialClosedHalfwayShowsAgainAtTheNextStart) {
  // Quits after two of the tutorial's five taps, so it cannot have been completed.
  int status =
      Run("frames 2\nexpect-scene Tutorial\nwait 2.7\npress FillToolButton\n"
          "press Cell1Button\nwait 1\nquit\n");
  if (noScreen) GTEST_SKIP() << "no GL context";
  ASSERT_EQ(status, 0) << errors;
  ASSERT_EQ(Run("frames 2\nexpect-scene Tutorial\nquit\n"), 0) << errors;
}

}  // namespace
}  // namespace tinfold
