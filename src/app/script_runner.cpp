/*
 * Turns script text into frames of injected input on a ScriptTarget. Run first hands the whole
 * text to Parse, which looks each command up in `commands` and checks its arguments, so one bad
 * line keeps the script from starting; the lines then run in order until one fails or the target
 * has been asked to quit. Built-in commands are lambdas registered by the constructor, and their
 * gestures and frame-based waits go through Frames, which drives the target one frame at a time.
 * The Run half of a command converts its arguments again without testing them, relying on the
 * Check stored in the same entry.
 */
#include "app/script_runner.hpp"

#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include "app/app_options.hpp"

namespace tinfold::app {
namespace {

using platform::InputState;
using platform::Vec2;

// Script fingers: 1 for one-finger gestures, 1 and 2 for pinches.
constexpr int FirstFinger = 1;
constexpr int SecondFinger = 2;
// Half the distance between the two fingers at the start of a pinch, in pixels.
constexpr float PinchRadius = 100;

// Rounds to the nearest frame: 0.5 s is 30 frames and 0.02 s (1.2 frames) is 1. Times under half a
// frame give 0, so the gestures raise the result to at least one step.
int FramesFor(float seconds) {
  return static_cast<int>(std::lround(static_cast<double>(seconds) / ScriptRunner::FrameTime));
}

// Pairs arguments with names by position and stops at the first bad one. Arguments beyond the
// names are not looked at (pinch leaves its SECONDS to CheckSeconds), and missing ones pass, since
// Parse has already checked the count.
Result<void> CheckNumbers(const std::vector<std::string>& args,
                          std::initializer_list<const char*> names) {
  std::size_t i = 0;
  for (const char* name : names) {
    if (i >= args.size()) break;
    if (auto n = ParseNumber(args[i++], name); !n) return std::unexpected(n.error());
  }
  return {};
}

// Dereferences the result untested, so the text must already have passed ParseNumber in the
// command's Check.
float Number(const std::string& text) {
  return *ParseNumber(text, "");
}

// The argument at `at` is a time in seconds: a number, not negative.
Result<void> CheckSeconds(const std::vector<std::string>& args, std::size_t at) {
  auto s = ParseNumber(args[at], "SECONDS");
  if (!s) return std::unexpected(s.error());
  if (*s < 0) return Fail("SECONDS must not be negative");
  return {};
}

Vec2 Centre(const platform::RectF& rect) {
  return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
}

// "X1 Y1 X2 Y2 SECONDS" of the drag commands.
Result<void> CheckStroke(const std::vector<std::string>& a) {
  auto ok = CheckNumbers(a, {"X1", "Y1", "X2", "Y2"});
  return ok ? CheckSeconds(a, 4) : ok;
}

// Down, even movement over the frames of SECONDS, then up where it arrived; with the
// mouse the pointer follows too, as a real mouse's does.
void Stroke(ScriptRunner& r, const std::vector<std::string>& a, int finger, bool mouse) {
  Vec2 from{Number(a[0]), Number(a[1])}, to{Number(a[2]), Number(a[3])};
  // At least one move even when SECONDS is 0, which also keeps the division below from being by
  // zero. The two extra frames are the press and the release: 0.5 s gives 30 moves in 32 frames.
  int steps = std::max(1, FramesFor(Number(a[4])));
  r.Frames(steps + 2, [&](int frame, InputState& input) {
    // The last move, at frame == steps, already has the fraction 1, so the release happens where
    // the finger is. With 30 steps, frame 15 is halfway.
    const Vec2 p = frame == 0 ? from
                   : frame <= steps
                       ? Lerp(from, to, static_cast<float>(frame) / static_cast<float>(steps))
                       : to;
    if (mouse) input.SetPointer(p);
    if (frame == 0) {
      input.PointerDown(finger, p);
    } else if (frame <= steps) {
      input.PointerMove(finger, p);
    } else {
      input.PointerUp(finger, p);
    }
  });
}

}  // namespace

Result<float> ParseNumber(const std::string& text, const char* what) {
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text such as "12px". The finite test is needed because
  // from_chars accepts "inf" and "nan" as numbers.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return Fail(std::string(what) + " must be a number: '" + text + "'");
  }
  return value;
}

ScriptRunner::ScriptRunner(ScriptTarget& target, std::ostream& out, std::ostream& err)
    : target(target), out(out), err(err) {
  AddBuiltins();
}

// A name that is already registered is replaced, so a command added after construction can take
// the place of a built-in one.
void ScriptRunner::Add(ScriptCommand command) {
  auto name = command.Name;
  commands[name] = std::move(command);
}

// Quitting is tested before each frame, so a quit in the middle of a gesture drops its remaining
// frames. A count of 0 or less runs nothing.
void ScriptRunner::Frames(int count, const std::function<void(int frame, InputState&)>& inject) {
  for (int i = 0; i < count && !target.QuitRequested(); ++i) {
    // The lambda captures the loop counter by reference, so the target has to call it before Frame
    // returns.
    target.Frame([&](InputState& input) {
      // `inject` is empty by default, for frames that only pass time; calling an empty
      // std::function would throw.
      if (inject) inject(i, input);
    });
  }
}

void ScriptRunner::Tap(Vec2 point) {
  Frames(2, [&](int frame, InputState& input) {
    if (frame == 0) {
      input.PointerDown(FirstFinger, point);
    } else {
      input.PointerUp(FirstFinger, point);
    }
  });
}

// Each entry lists name, usage, fewest and most arguments, RestIsOneArg, Check and Run. Check gets
// only the arguments, not the runner, so whatever depends on the program's state, such as whether
// a control exists, is tested in Run and fails the script midway.
void ScriptRunner::AddBuiltins() {
  auto noCheck = [](const std::vector<std::string>&) -> Result<void> { return {}; };

  Add({"wait", "wait SECONDS", 1, 1, false, [](const auto& a) { return CheckSeconds(a, 0); },
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         r.Frames(FramesFor(Number(a[0])));
         return {};
       }});

  Add({"frames", "frames N", 1, 1, false,
       [](const auto& a) -> Result<void> {
         int n = 0;
         auto [end, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), n);
         // The end test refuses "3.5" and "10x", where parsing stops early. 0 is allowed and runs
         // no frame.
         if (ec != std::errc() || end != a[0].data() + a[0].size() || n < 0) {
           return Fail("N must be a whole number of frames: '" + a[0] + "'");
         }
         return {};
       },
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         // Check has shown that the text is an int in range, so stoi does not throw here.
         r.Frames(std::stoi(a[0]));
         return {};
       }});

  Add({"tap", "tap X Y", 2, 2, false,
       [](const auto& a) {
         return CheckNumbers(a, {"X", "Y"});
       },
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         r.Tap({Number(a[0]), Number(a[1])});
         return {};
       }});

  Add({"drag", "drag X1 Y1 X2 Y2 SECONDS", 5, 5, false, CheckStroke,
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         Stroke(r, a, FirstFinger, false);
         return {};
       }});

  // The mouse's left button.
  Add({"mouse-drag", "mouse-drag X1 Y1 X2 Y2 SECONDS", 5, 5, false, CheckStroke,
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         Stroke(r, a, platform::MouseFinger, true);
         return {};
       }});

  Add({"resize", "resize W H", 2, 2, false,
       [](const auto& a) -> Result<void> {
         for (const auto& side : a) {
           int n = 0;
           auto [end, ec] = std::from_chars(side.data(), side.data() + side.size(), n);
           if (ec != std::errc() || end != side.data() + side.size() || n < 1 || n > 16384) {
             return Fail("W and H must be whole numbers of pixels, 1 to 16384: '" + side + "'");
           }
         }
         return {};
       },
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         // A target that does not override Resize returns an error, which ends the script here
         // before the extra frame runs.
         auto resized = r.Target().Resize(std::stoi(a[0]), std::stoi(a[1]));
         if (!resized) return resized;
         // The frame after a resize is laid out for the new size.
         r.Frames(1);
         return {};
       }});

  Add({"pinch", "pinch X Y FACTOR SECONDS", 4, 4, false,
       [](const auto& a) -> Result<void> {
         auto ok = CheckNumbers(a, {"X", "Y", "FACTOR"});
         // FACTOR is compared only once all three numbers have parsed, since Number needs a valid
         // text. At 0 the fingers would meet, and below 0 they would cross.
         if (ok && Number(a[2]) <= 0) return Fail("FACTOR must be above 0");
         return ok ? CheckSeconds(a, 3) : ok;
       },
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         Vec2 centre{Number(a[0]), Number(a[1])};
         float factor = Number(a[2]);
         int steps = std::max(1, FramesFor(Number(a[3])));
         // Two fingers on a horizontal line through the centre, moving apart by FACTOR.
         auto at = [&](float t, float side) {
           // The radius goes evenly from 100 to 100 * FACTOR: with FACTOR 2 it is 150 at t = 0.5
           // and 200 at the end. `side` is -1 for the left finger and 1 for the right.
           float radius = PinchRadius * (1 + (factor - 1) * t);
           return Vec2{centre.X + side * radius, centre.Y};
         };
         r.Frames(steps + 2, [&](int frame, InputState& input) {
           float t = std::min(1.0f, static_cast<float>(frame) / static_cast<float>(steps));
           if (frame == 0) {
             // Both fingers go down in the same frame and lift in the same frame, so this gesture
             // never injects one finger alone.
             input.PointerDown(FirstFinger, at(0, -1));
             input.PointerDown(SecondFinger, at(0, 1));
           } else if (frame <= steps) {
             input.PointerMove(FirstFinger, at(t, -1));
             input.PointerMove(SecondFinger, at(t, 1));
           } else {
             input.PointerUp(FirstFinger, at(1, -1));
             input.PointerUp(SecondFinger, at(1, 1));
           }
         });
         return {};
       }});

  Add({"key", "key NAME", 1, 1, true, noCheck, [](ScriptRunner& r, const auto& a) -> Result<void> {
         // "Shift+Tab", "Alt+Return": the modifiers held with the key.
         r.Frames(1,
                  [&](int, InputState& input) { input.AddKey(platform::KeyPress::Parse(a[0])); });
         return {};
       }});

  // Text as the keyboard would type it, in one frame (to the focused text field).
  Add({"type", "type TEXT", 1, 1, true, noCheck,
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         // Spaces inside the text are kept as written, while Parse trims those at both ends. A
         // line with no text is refused by the argument count.
         r.Frames(1, [&](int, InputState& input) { input.AddText(a[0]); });
         return {};
       }});

  Add({"press", "press NAME", 1, 1, true, noCheck,
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         // Looks once, at the controls of this moment, and does not wait for one to appear. If
         // several share the name, the first listed is pressed.
         for (const auto& control : r.Target().Controls()) {
           if (control.Name != a[0]) continue;
           r.Tap(Centre(control.Rect));
           return {};
         }
         return Fail("no visible, interactable control named '" + a[0] + "' on the scene '" +
                     r.Target().ActiveScene() + "'");
       }});

  // Control N of what "controls" lists, modulo their count: random-input runs press
  // whatever a screen offers without knowing its names.
  Add({"press-index", "press-index N", 1, 1, false,
       [](const auto& a) -> Result<void> {
         unsigned long long n = 0;
         auto [end, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), n);
         // An unsigned from_chars takes no minus sign, so "-1" fails here without a range test.
         if (ec != std::errc() || end != a[0].data() + a[0].size()) {
           return Fail("N must be a whole number, 0 or more: '" + a[0] + "'");
         }
         return {};
       },
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         const auto controls = r.Target().Controls();
         if (controls.empty()) {
           // A screen between states (loading, a fade) offers nothing; time still passes.
           r.Out() << "press-index: nothing to press on '" << r.Target().ActiveScene() << "'\n";
           r.Out().flush();
           r.Frames(1);
           return {};
         }
         // The list is not empty here, so the remainder is defined. Indexes count from 0: N = 7
         // with 3 controls presses the second, as 7 % 3 is 1.
         const auto& control = controls[std::stoull(a[0]) % controls.size()];
         r.Out() << "press-index: " << control.Name << '\n';
         // Flushed before the tap, so the output names the control even if pressing it ends the
         // program.
         r.Out().flush();
         r.Tap(Centre(control.Rect));
         return {};
       }});

  Add({"controls", "controls", 0, 0, false, noCheck,
       [](ScriptRunner& r, const auto&) -> Result<void> {
         for (const auto& control : r.Target().Controls()) r.Out() << control.Name << '\n';
         r.Out().flush();
         return {};
       }});

  // Where every listed control is, in whole pixels: layouts compared between two runs.
  Add({"control-rects", "control-rects", 0, 0, false, noCheck,
       [](ScriptRunner& r, const auto&) -> Result<void> {
         r.Out() << "scene " << r.Target().ActiveScene() << '\n';
         for (const auto& control : r.Target().Controls()) {
           const auto& c = control.Rect;
           // Position and size are rounded separately, halves away from zero: X 10.5 with Width
           // 20.5 prints 11 and 21, though the right edge is at 31.
           r.Out() << control.Name << ' ' << std::lround(c.X) << ' ' << std::lround(c.Y) << ' '
                   << std::lround(c.Width) << ' ' << std::lround(c.Height) << '\n';
         }
         r.Out().flush();
         return {};
       }});

  Add({"screenshot", "screenshot PATH", 1, 1, true, noCheck,
       [](ScriptRunner& r, const auto& a) { return r.Target().Screenshot(a[0]); }});

  Add({"expect-scene", "expect-scene NAME", 1, 1, true, noCheck,
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         // Compares once without running a frame; for a scene that is still opening, wait-scene is
         // the command to use.
         auto active = r.Target().ActiveScene();
         if (active == a[0]) return {};
         return Fail("expected the scene '" + a[0] + "', but '" + active + "' is active");
       }});

  Add({"version", "version", 0, 0, false, noCheck,
       [](ScriptRunner& r, const auto&) -> Result<void> {
         r.Out() << VersionText();
         r.Out().flush();
         return {};
       }});

  Add({"frame-stats", "frame-stats", 0, 0, false, noCheck,
       [](ScriptRunner& r, const auto&) -> Result<void> {
         r.Out() << r.Target().FrameStats() << '\n';
         r.Out().flush();
         return {};
       }});

  Add({"wait-scene", "wait-scene NAME", 1, 1, true, noCheck,
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         // A minute of game time is more than any start-up or scene load takes.
         for (int frame = 0; frame < FramesFor(60); ++frame) {
           // Tested before the frame runs, so a scene that is already open costs no time, and
           // before the quit test, so it counts even if a quit is pending.
           if (r.Target().ActiveScene() == a[0]) return {};
           if (r.Target().QuitRequested()) break;
           r.Frames(1);
         }
         // The last of the 3600 frames may be the one that opened the scene, and the loop ends
         // before looking again.
         if (r.Target().ActiveScene() == a[0]) return {};
         return Fail("the scene '" + a[0] + "' did not open; '" + r.Target().ActiveScene() +
                     "' is active");
       }});

  Add({"run", "run SECONDS", 1, 1, false, [](const auto& a) { return CheckSeconds(a, 0); },
       [](ScriptRunner& r, const auto& a) -> Result<void> {
         r.Out() << "run: the real-time loop for " << a[0] << " s\n";
         r.Out().flush();
         // This bypasses Frames: the target runs its own loop and returns its counts.
         auto ran = r.Target().RunRealTime(Number(a[0]));
         if (!ran) return std::unexpected(ran.error());
         r.Out() << "run: " << ran->Frames << " frames, " << ran->Drawn << " drawn\n";
         r.Out().flush();
         return {};
       }});

  Add({"quit", "quit", 0, 0, false, noCheck, [](ScriptRunner& r, const auto&) -> Result<void> {
         // Only asks. The command itself succeeds; Run sees the request before the next line,
         // skips what is left and returns Done.
         r.Target().RequestQuit();
         return {};
       }});
}

// Stops at the first bad line. Blank and comment lines are dropped but still counted, so the
// numbers in errors match the text.
Result<std::vector<ScriptLine>> ScriptRunner::Parse(std::string_view text) const {
  std::vector<ScriptLine> lines;
  std::istringstream in{std::string(text)};
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    // For texts with CRLF line ends. A RestIsOneArg argument would otherwise keep the carriage
    // return, since only spaces and tabs are trimmed below.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream words(raw);
    ScriptLine line;
    line.Number = number;
    // A blank line fails the extraction, so front() is reached only with a word. '#' counts only
    // at the start of the first word: "tap 1 2 # x" has too many arguments.
    if (!(words >> line.Command) || line.Command.front() == '#') continue;
    auto it = commands.find(line.Command);
    auto where = "line " + std::to_string(number) + ": ";
    if (it == commands.end()) return Fail(where + "unknown command '" + line.Command + "'");
    const auto& command = it->second;
    if (command.RestIsOneArg) {
      std::string rest;
      std::getline(words, rest);
      // The rest still begins with the space after the command: " Color Picker " has first = 1 and
      // last = 12, so 12 characters are kept. If there is nothing but blanks, no argument is added
      // and the count test decides.
      auto first = rest.find_first_not_of(" \t");
      auto last = rest.find_last_not_of(" \t");
      if (first != std::string::npos) line.Args.push_back(rest.substr(first, last - first + 1));
    } else {
      for (std::string word; words >> word;) line.Args.push_back(word);
    }
    auto count = static_cast<int>(line.Args.size());
    // This must come before Check, because the Check functions index the arguments without testing
    // how many there are.
    if (count < command.MinArgs || count > command.MaxArgs) {
      return Fail(where + "usage: " + command.Usage);
    }
    if (auto ok = command.Check(line.Args); !ok) {
      return Fail(where + ok.error().Message + " (usage: " + command.Usage + ")");
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

ScriptExit ScriptRunner::Run(std::string_view text) {
  auto lines = Parse(text);
  if (!lines) {
    err << "tinfold: script " << lines.error().Message << '\n';
    return ScriptExit::BadLine;
  }
  for (const auto& line : *lines) {
    // A requested quit is a normal end: the remaining lines are skipped and the result is still
    // Done.
    if (target.QuitRequested()) break;
    // Parse has found every name in the map and commands are never removed, so at() does not throw
    // for a parsed line.
    auto done = commands.at(line.Command).Run(*this, line.Args);
    if (!done) {
      err << "tinfold: script line " << line.Number << ": " << done.error().Message << '\n';
      return ScriptExit::Failed;
    }
  }
  return ScriptExit::Done;
}

}  // namespace tinfold::app
