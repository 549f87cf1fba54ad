#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/script_target.hpp"
#include "platform/result.hpp"

namespace tinfold::app {

struct ScriptLine {
  int Number = 0;  // 1-based line in the file
  std::string Command;
  std::vector<std::string> Args;
};

enum class ScriptExit { Done = 0, Failed = 1, BadLine = 2 };

class ScriptRunner;

// One script command. `Check` validates the arguments before anything runs (a
// bad line is reported with its number and the script does not start); `Run`
// does the work and returns an error for a failed expectation.
struct ScriptCommand {
  std::string Name;
  std::string Usage;  // "tap X Y"
  int MinArgs = 0;
  int MaxArgs = 0;
  // The rest of the line is one argument (names may hold spaces: "Color Picker").
  bool RestIsOneArg = false;
  std::function<Result<void>(const std::vector<std::string>& args)> Check;
  std::function<Result<void>(ScriptRunner& runner, const std::vector<std::string>& args)> Run;
};

// Runs scripts of the headless mode: one command a line, blank lines and lines
// starting with '#' skipped. Later screens add their own commands with Add.
class ScriptRunner {
 public:
  static constexpr double FrameTime = 1.0 / 60.0;

  ScriptRunner(ScriptTarget& target, std::ostream& out, std::ostream& err);

  void Add(ScriptCommand command);
  Result<std::vector<ScriptLine>> Parse(std::string_view text) const;
  ScriptExit Run(std::string_view text);

  // For commands: the program, the output stream, and frames with input.
  ScriptTarget& Target() { return target; }
  std::ostream& Out() { return out; }
  void Frames(int count, const std::function<void(int frame, platform::InputState&)>& inject = {});
  // Taps the point: down in one frame, up in the next.
  void Tap(platform::Vec2 point);

 private:
  void AddBuiltins();

  ScriptTarget& target;
  std::ostream& out;
  std::ostream& err;
  std::map<std::string, ScriptCommand, std::less<>> commands;
};

// Parses a finite number; `what` names it in the error.
Result<float> ParseNumber(const std::string& text, const char* what);

}  // namespace tinfold::app
