/*
 * Runs whole scripts through ScriptRunner against a fake target and checks what reached it. For
 * each frame the runner hands the target a callback; the fake moves its clock, opens a new input
 * frame, lets the callback put in touches and keys, and stores a copy of the result. The number of
 * stored frames is thus the game time a script took, and the tests pick out moments by index.
 * Printed text gathers in `out` and complaints in `err`; these and the stored frames carry over
 * when a test calls Run again. A malformed line must stop a script before its first frame, a
 * failed command at its own line.
 */
#include "app/script_runner.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "app/app_options.hpp"

namespace tinfold::app {
namespace {

using platform::InputState;
using platform::TouchPhase;
using platform::Vec2;

// Records what each frame's input held after the script injected it.
class FakeTarget final : public ScriptTarget {
 public:
  // Copies of one frame's input, because the InputState itself is reused and changes with the next
  // frame.
  struct FrameInput {
    std::vector<platform::Touch> Touches;
    std::vector<std::string> Keys;
    std::vector<platform::KeyPress> Presses;
    std::optional<Vec2> Pointer;
  };

  // NextFrame has to come before inject, so that the injected events belong to the new frame, and
  // the copying after it, so that they are seen. The clock moves by the fixed FrameTime, so no
  // real time passes.
  void Frame(const std::function<void(InputState&)>& inject) override {
    time += ScriptRunner::FrameTime;
    input.NextFrame(time);
    inject(input);
    FrameInput f;
    for (int i = 0; i < input.TouchCount(); ++i) f.Touches.push_back(input.GetTouch(i));
    for (const auto& k : input.Keys()) f.Keys.push_back(k.Name);
    // Keys keeps only the names, for short comparisons; Presses keeps the whole events, with
    // modifiers such as Shift.
    f.Presses.assign(input.Keys().begin(), input.Keys().end());
    f.Pointer = input.Pointer();
    frames.push_back(f);
  }
  std::string ActiveScene() const override { return scene; }
  std::vector<ScriptControl> Controls() const override { return controls; }
  Result<void> Screenshot(const std::string& path) override {
    shots.push_back(path);
    return {};
  }
  bool QuitRequested() const override { return quit; }
  void RequestQuit() override { quit = true; }
  // Only notes the size. Neither the controls nor the input change with it, so a test sees the
  // call and nothing that a real window would do.
  Result<void> Resize(int width, int height) override {
    sizes.push_back({static_cast<float>(width), static_cast<float>(height)});
    return {};
  }

  InputState input;
  double time = 0;
  std::vector<FrameInput> frames;
  std::string scene = "Lobby";
  // Each is a name and a rectangle of x, y, width and height. Tests fill the list before Run, as
  // nothing here fills it for them.
  std::vector<ScriptControl> controls;
  std::vector<std::string> shots;
  std::vector<Vec2> sizes;
  bool quit = false;
};

class ScriptRunnerTest : public testing::Test {
 protected:
  ScriptExit Run(const std::string& script) { return runner.Run(script); }

  FakeTarget target;
  std::ostringstream out, err;
  // Declared after the target and the streams because members are set up in that order and the
  // runner is built on all three.
  ScriptRunner runner{target, out, err};
};

struct BadLine {
  const char* Script;
  const char* Message;  // part of the error
};

class ScriptRunnerBadLineTest : public ScriptRunnerTest,
                                public testing::WithParamInterface<BadLine> {};

// The first bad script starts with a good `frames 1`, so an empty frame list shows that the check
// of all lines comes before the running of any.
TEST_P(ScriptRunnerBadLineTest, StopsBeforeRunningWithTheLineNumber) {
  EXPECT_EQ(Run(GetParam().Script), ScriptExit::BadLine);
  EXPECT_TRUE(target.frames.empty()) << "nothing runs before the whole script is checked";
  EXPECT_NE(err.str().find(GetParam().Message), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptRunnerBadLineTest,
    testing::Values(BadLine{"frames 1\nfly 1 2\n", "line 2: unknown command 'fly'"},
                    BadLine{"tap 1\n", "line 1: usage: tap X Y"},
                    BadLine{"tap 1 2 3\n", "line 1: usage: tap X Y"},
                    BadLine{"tap a 2\n", "line 1: X must be a number"},
                    BadLine{"\n# comment\nwait -1\n", "line 3: SECONDS must not be negative"},
                    BadLine{"frames 1.5\n", "line 1: N must be a whole number"},
                    BadLine{"pinch 1 2 0 1\n", "FACTOR must be above 0"},
                    BadLine{"drag 1 2 3 4\n", "usage: drag X1 Y1 X2 Y2 SECONDS"},
                    BadLine{"press\n", "usage: press NAME"}, BadLine{"quit now\n", "usage: quit"},
                    BadLine{"press-index -1\n", "N must be a whole number"},
                    BadLine{"press-index 2x\n", "N must be a whole number"},
                    BadLine{"mouse-drag 1 2 3 4 -1\n", "SECONDS must not be negative"},
                    BadLine{"resize 1080\n", "usage: resize W H"},
                    BadLine{"resize 0 1080\n", "W and H must be whole numbers"},
                    BadLine{"resize 10.5 20\n", "W and H must be whole numbers"}));

TEST_F(ScriptRunnerTest, WaitAndFramesRunGameTimeFrames) {
  EXPECT_EQ(Run("wait 1\nframes 3\nwait 0\n"), ScriptExit::Done);
  // One second is 60 frames, `frames 3` adds three and `wait 0` none: 63.
  EXPECT_EQ(target.frames.size(), 63u);
}

TEST_F(ScriptRunnerTest, TapIsDownThenUpAtThePointWithOneTap) {
  EXPECT_EQ(Run("tap 10 20\n"), ScriptExit::Done);
  ASSERT_EQ(target.frames.size(), 2u);
  ASSERT_EQ(target.frames[0].Touches.size(), 1u);
  EXPECT_EQ(target.frames[0].Touches[0].Phase, TouchPhase::Began);
  EXPECT_EQ(target.frames[0].Touches[0].Position, (Vec2{10, 20}));
  EXPECT_EQ(target.frames[1].Touches[0].Phase, TouchPhase::Ended);
  // The tap is counted at the release, in the second of its two frames.
  EXPECT_EQ(target.frames[1].Touches[0].TapCount, 1);
}

TEST_F(ScriptRunnerTest, DragMovesEvenlyOverItsTimeAndEndsAtTheTarget) {
  EXPECT_EQ(Run("drag 0 0 100 50 0.1\n"), ScriptExit::Done);
  // Down, 6 frames of movement (0.1 s), up.
  ASSERT_EQ(target.frames.size(), 8u);
  EXPECT_EQ(target.frames[1].Touches[0].Phase, TouchPhase::Moved);
  // The movement takes 0.1 × 60 = 6 steps, so the third, at index 3 after the touch down, is half
  // way: 50 of 100.
  EXPECT_NEAR(target.frames[3].Touches[0].Position.X, 50, 1e-3);
  // Compared exactly, unlike the half-way point: the last step must land on the target and not a
  // rounding error beside it.
  EXPECT_EQ(target.frames[6].Touches[0].Position, (Vec2{100, 50}));
  EXPECT_EQ(target.frames[7].Touches[0].Phase, TouchPhase::Ended);
}

TEST_F(ScriptRunnerTest, PinchMovesTwoFingersApartByTheFactor) {
  EXPECT_EQ(Run("pinch 200 300 2 0.05\n"), ScriptExit::Done);
  const auto& first = target.frames.front().Touches;
  // The last frame is the release, so the one before it holds the fingers at their widest.
  const auto& last = target.frames[target.frames.size() - 2].Touches;
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(last.size(), 2u);
  float d0 = first[1].Position.X - first[0].Position.X;
  float d1 = last[1].Position.X - last[0].Position.X;
  EXPECT_FLOAT_EQ(d1 / d0, 2);
  // The middle between the fingers stays at the given X of 200 while their distance doubles.
  EXPECT_FLOAT_EQ((last[0].Position.X + last[1].Position.X) / 2, 200);
  EXPECT_EQ(target.frames.back().Touches[0].Phase, TouchPhase::Ended);
}

TEST_F(ScriptRunnerTest, PressTapsTheCentreOfTheNamedControlOrFails) {
  target.controls = {{"Play", {100, 200, 50, 40}}, {"Game Help", {0, 0, 10, 10}}};
  // The rest of the line is the name, blanks included. Each press takes two frames, so the second
  // one begins at index 2.
  EXPECT_EQ(Run("press Game Help\npress Play\n"), ScriptExit::Done);
  ASSERT_EQ(target.frames.size(), 4u);
  EXPECT_EQ(target.frames[0].Touches[0].Position, (Vec2{5, 5}));
  // The centre of Play is 100 + 50 / 2 = 125 across and 200 + 40 / 2 = 220 down.
  EXPECT_EQ(target.frames[2].Touches[0].Position, (Vec2{125, 220}));

  // A second Run counts its lines from 1 again, as the message shows.
  EXPECT_EQ(Run("press Missing\n"), ScriptExit::Failed);
  EXPECT_NE(err.str().find("line 1: no visible, interactable control named 'Missing'"),
            std::string::npos);
}

TEST_F(ScriptRunnerTest, PressIndexTapsTheListedControlModuloTheirCount) {
  target.controls = {{"Play", {100, 200, 50, 40}}, {"Game Help", {0, 0, 10, 10}}};
  // 3 wraps to the second control; a number past 32 bits still wraps.
  EXPECT_EQ(Run("press-index 0\npress-index 3\npress-index 8589934593\n"), ScriptExit::Done);
  ASSERT_EQ(target.frames.size(), 6u);
  EXPECT_EQ(target.frames[0].Touches[0].Position, (Vec2{125, 220}));
  EXPECT_EQ(target.frames[2].Touches[0].Position, (Vec2{5, 5}));
  EXPECT_EQ(target.frames[4].Touches[0].Position, (Vec2{5, 5}));
  EXPECT_EQ(out.str(), "press-index: Play\npress-index: Game Help\npress-index: Game Help\n");

  // Nothing listed (a screen between states): no touch, but a frame passes.
  target.controls.clear();
  // Emptied so that the count below covers the next run alone.
  target.frames.clear();
  // With no controls there is nothing to divide by, so the command must answer this case by
  // itself; it still counts as done.
  EXPECT_EQ(Run("press-index 5\n"), ScriptExit::Done);
  ASSERT_EQ(target.frames.size(), 1u);
  EXPECT_TRUE(target.frames[0].Touches.empty());
}

TEST_F(ScriptRunnerTest, ControlsListsNamesAndExpectSceneChecksTheActiveScene) {
  target.controls = {{"A", {}}, {"B c", {}}};
  // Neither `controls` nor `expect-scene` takes a frame, so the empty frame list further down
  // proves that `frames 5` was not reached.
  EXPECT_EQ(Run("controls\nexpect-scene Lobby\nexpect-scene Game\nframes 5\n"), ScriptExit::Failed);
  EXPECT_EQ(out.str(), "A\nB c\n");
  EXPECT_NE(err.str().find("line 3: expected the scene 'Game', but 'Lobby' is active"),
            std::string::npos);
  EXPECT_TRUE(target.frames.empty()) << "nothing after the failed line runs";
}

TEST_F(ScriptRunnerTest, VersionPrintsWhatTheVersionOptionPrints) {
  EXPECT_EQ(Run("version\n"), ScriptExit::Done);
  EXPECT_EQ(out.str(), VersionText());
}

TEST_F(ScriptRunnerTest, KeyScreenshotAndQuit) {
  // Only the key takes a frame. The screenshot path is the rest of its line with its blanks, and
  // `quit` ends the script as done, leaving `frames 10` unrun.
  EXPECT_EQ(Run("key Escape\nscreenshot out dir/a b.png\nquit\nframes 10\n"), ScriptExit::Done);
  ASSERT_EQ(target.frames.size(), 1u);
  EXPECT_EQ(target.frames[0].Keys, std::vector<std::string>{"Escape"});
  EXPECT_EQ(target.shots, std::vector<std::string>{"out dir/a b.png"});
}

TEST_F(ScriptRunnerTest, MouseDragIsTheLeftButtonWithThePointerAlongAndResizeTheWindow) {
  EXPECT_EQ(Run("mouse-drag 0 0 60 30 0.05\nresize 1920 1080\nkey Shift+Tab\n"), ScriptExit::Done);
  // Down, 3 frames of movement, up; then the frame after the resize, then the key.
  ASSERT_EQ(target.frames.size(), 7u);
  EXPECT_EQ(target.frames[0].Touches[0].FingerId, platform::MouseFinger);
  EXPECT_EQ(target.frames[0].Touches[0].Phase, TouchPhase::Began);
  // The first of three steps: a third of the way to 60, 30. The pointer has to move along with the
  // touch.
  EXPECT_EQ(target.frames[1].Pointer, (Vec2{20, 10}));
  EXPECT_EQ(target.frames[3].Touches[0].Position, (Vec2{60, 30}));
  EXPECT_EQ(target.frames[4].Touches[0].Phase, TouchPhase::Ended);
  EXPECT_EQ(target.sizes, (std::vector<Vec2>{{1920, 1080}}));
  ASSERT_EQ(target.frames[6].Presses.size(), 1u);
  // The modifier is split off: `Shift+Tab` arrives as the key Tab with its Shift flag set.
  EXPECT_EQ(target.frames[6].Presses[0].Name, "Tab");
  EXPECT_TRUE(target.frames[6].Presses[0].Shift);
}

TEST_F(ScriptRunnerTest, AddedCommandsRunFromTheTable) {
  std::vector<std::string> seen;
  // An added command goes through the same table as the built-in ones. Here it takes exactly one
  // argument, and the words after the command reach it as one string, so `cat 1` stays whole.
  runner.Add({"open-picture", "open-picture NAME", 1, 1, true,
              [](const auto&) -> Result<void> { return {}; },
              [&](ScriptRunner&, const auto& a) -> Result<void> {
                // Only this second function records, so the single entry shows that the command
                // ran once.
                seen.push_back(a[0]);
                return {};
              }});
  EXPECT_EQ(Run("open-picture cat 1\n"), ScriptExit::Done);
  EXPECT_EQ(seen, std::vector<std::string>{"cat 1"});
}

}  // namespace
}  // namespace tinfold::app
