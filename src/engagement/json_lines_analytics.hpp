#pragma once

#include <cstdint>
#include <string>

#include "engagement/analytics.hpp"
#include "platform/clock.hpp"
#include "platform/file_system.hpp"

namespace tinfold::engagement {

// The desktop's analytics sink: one JSON object a line, appended to a log in the data
// folder: {"time":"2021-05-03T10:20:30.123Z","event":"ingame","parameter":"select_color","value":1}
// ("parameter" and "value" only for events that have one). A failed append is logged
// and the event dropped; the game never waits for it.
class JsonLinesAnalytics final : public Analytics {
 public:
  static constexpr const char* DefaultPath = "analytics.jsonl";

  JsonLinesAnalytics(platform::FileSystem& files, const platform::Clock& clock,
                     std::string path = DefaultPath)
      : files(files), clock(clock), path(std::move(path)) {}

  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& parameter, std::int64_t value) override;
  void LogEvent(const std::string& name, const std::string& parameter,
                const std::string& value) override;

 private:
  void Append(std::string line);
  std::string Time() const;

  platform::FileSystem& files;
  const platform::Clock& clock;
  std::string path;
};

}  // namespace tinfold::engagement
