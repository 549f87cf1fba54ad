/*
 * Turns each event into one line of JSON and hands it to the file system to append. The LogEvent
 * overloads start from the same time and name pair, add a parameter and value where they have
 * them, and pass the object through Dump to Append. The outcome of the write arrives later in a
 * callback.
 */
#include "engagement/json_lines_analytics.hpp"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/log.hpp"

namespace tinfold::engagement {

namespace {

using Json = nlohmann::ordered_json;

// ordered_json keeps the order of insertion, so time and event lead each line.
Json Event(const std::string& time, const std::string& name) {
  Json line = Json::object();
  line["time"] = time;
  line["event"] = name;
  return line;
}

std::string Dump(const Json& line) {
  // The -1 keeps the object on one line, true escapes non-ASCII characters, and replace
  // substitutes invalid UTF-8 where the default handler would throw.
  return line.dump(-1, ' ', true, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string JsonLinesAnalytics::Time() const {
  // UTC with milliseconds: lines of different time zones sort alike.
  auto now = std::chrono::floor<std::chrono::milliseconds>(clock.Now().Utc);
  // The midnight before now; what remains after subtracting it is the time of day.
  auto day = std::chrono::floor<std::chrono::days>(now);
  std::chrono::year_month_day ymd{day};
  std::chrono::hh_mm_ss<std::chrono::milliseconds> t{now - day};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(t.hours().count()),
                static_cast<int>(t.minutes().count()), static_cast<int>(t.seconds().count()),
                static_cast<int>(t.subseconds().count()));
  return buffer;
}

void JsonLinesAnalytics::LogEvent(const std::string& name) {
  Append(Dump(Event(Time(), name)));
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                                  std::int64_t value) {
  Json line = Event(Time(), name);
  line["parameter"] = parameter;
  line["value"] = value;
  Append(Dump(line));
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                                  const std::string& value) {
  Json line = Event(Time(), name);
  line["parameter"] = parameter;
  line["value"] = value;
  Append(Dump(line));
}

void JsonLinesAnalytics::Append(std::string line) {
  // The callback captures a copy of path and not this, so it does not need the sink to be alive
  // when it runs.
  files.Append(path, platform::Bytes(line.begin(), line.end()), [p = path](Result<void> done) {
    if (!done)
      platform::LogWarning("analytics event not written to ", p, ": ", done.error().Message);
  });
}

}  // namespace tinfold::engagement
