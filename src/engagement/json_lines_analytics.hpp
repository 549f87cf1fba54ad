#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engagement/analytics.hpp"
#include "platform/clock.hpp"
#include "platform/file_system.hpp"

namespace tinfold::engagement {

// The desktop's analytics sink: one JSON object a line, appended to a log in the data
// folder: {"time":"2021-05-03T10:20:30.123Z","event":"ingame","parameter":"select_color","value":1}
// ("parameter" and "value" only for events that have one). A failed append is logged
// and the event dropped; the game never waits for it.
//
// The log is kept below a size: a line that would take it past MaxBytes first moves the
// log to OlderPath (replacing the older one), so at most two logs stay. Lines logged
// while the log's size is first measured or while it moves wait in memory and follow in
// order.
class JsonLinesAnalytics final : public Analytics {
 public:
  static constexpr const char* DefaultPath = "analytics.jsonl";
  // About four hundred hours of play a log.
  static constexpr std::uint64_t DefaultMaxBytes = 1 << 20;

  JsonLinesAnalytics(platform::FileSystem& files, const platform::Clock& clock,
                     std::string path = DefaultPath, std::uint64_t maxBytes = DefaultMaxBytes);

  static std::string OlderPath(const std::string& path) { return path + ".1"; }

  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& parameter, std::int64_t value) override;
  void LogEvent(const std::string& name, const std::string& parameter,
                const std::string& value) override;

 private:
  struct Log;
  std::string Time() const;

  const platform::Clock& clock;
  // Shared with the file calls under way, which may end after the sink.
  std::shared_ptr<Log> log;
};

}  // namespace tinfold::engagement
