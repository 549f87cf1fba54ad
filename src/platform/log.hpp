#pragma once

#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace tinfold::platform {

// One line of diagnostics. Lines never carry keys, tokens or the query part of
// an address: callers pass RedactUrl(url) where an address is worth naming.
enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, const std::string& line)>;

inline const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

namespace detail {
struct LogState {
  std::mutex mutex;
  LogSink sink;  // empty: standard error
};
inline LogState& GetLogState() {
  static LogState state;
  return state;
}
}  // namespace detail

// Replaces the sink for the whole process (set at start-up; tests capture lines).
// An empty sink restores the default, standard error. Returns the previous sink.
// The sink runs under the log's lock, one line at a time, and must not log itself.
inline LogSink SetLogSink(LogSink sink) {
  auto& state = detail::GetLogState();
  std::lock_guard lock(state.mutex);
  std::swap(state.sink, sink);
  return sink;
}

inline void Log(LogLevel level, const std::string& line) {
  auto& state = detail::GetLogState();
  // Held while the sink runs, so lines from workers never interleave.
  std::lock_guard lock(state.mutex);
  if (state.sink) {
    state.sink(level, line);
  } else {
    std::cerr << "tinfold " << LogLevelName(level) << ": " << line << '\n';
  }
}

namespace detail {
template <class... Parts>
std::string JoinLogParts(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}
}  // namespace detail

// LogInfo("read ", path, " failed: ", error.Message) streams the parts into one line.
template <class... Parts>
void LogInfo(const Parts&... parts) {
  Log(LogLevel::Info, detail::JoinLogParts(parts...));
}
template <class... Parts>
void LogWarning(const Parts&... parts) {
  Log(LogLevel::Warning, detail::JoinLogParts(parts...));
}
template <class... Parts>
void LogError(const Parts&... parts) {
  Log(LogLevel::Error, detail::JoinLogParts(parts...));
}

// An address fit for a log line: everything from '?' or '#' on is dropped,
// and so is a user-info part ("user:password@").
inline std::string RedactUrl(std::string_view url) {
  auto end = url.find_first_of("?#");
  std::string cut(url.substr(0, end));
  auto scheme = cut.find("://");
  auto hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  auto at = cut.find('@', hostStart);
  auto slash = cut.find('/', hostStart);
  if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
    cut.erase(hostStart, at + 1 - hostStart);
  }
  return cut;
}

}  // namespace tinfold::platform
