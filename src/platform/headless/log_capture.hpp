#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log.hpp"

namespace tinfold::platform {

// Collects the log lines written while it lives, then puts the previous sink back.
class LogCapture {
 public:
  struct Line {
    LogLevel Level;
    std::string Text;
  };

  LogCapture() {
    previous = SetLogSink([this](LogLevel level, const std::string& text) {
      lines.push_back(Line{level, text});  // under the log's lock
    });
  }
  ~LogCapture() { SetLogSink(std::move(previous)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Read these once the work that logs has finished.
  const std::vector<Line>& Lines() const { return lines; }
  bool Contains(std::string_view text) const {
    return std::ranges::any_of(
        lines, [&](const Line& line) { return line.Text.find(text) != std::string::npos; });
  }

 private:
  LogSink previous;
  std::vector<Line> lines;
};

}  // namespace tinfold::platform
