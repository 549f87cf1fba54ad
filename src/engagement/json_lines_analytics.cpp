#include "engagement/json_lines_analytics.hpp"

#include <chrono>
#include <cstdio>
#include <deque>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/log.hpp"

namespace tinfold::engagement {

namespace {

using Json = nlohmann::ordered_json;

Json Event(const std::string& time, const std::string& name) {
  Json line = Json::object();
  line["time"] = time;
  line["event"] = name;
  return line;
}

std::string Dump(const Json& line) {
  return line.dump(-1, ' ', true, Json::error_handler_t::replace) + "\n";
}

}  // namespace

// The log's state between the file calls: its size once measured, and the lines held
// back while it is measured or moved aside.
struct JsonLinesAnalytics::Log : std::enable_shared_from_this<Log> {
  Log(platform::FileSystem& files, std::string path, std::uint64_t maxBytes)
      : files(files), path(std::move(path)), maxBytes(maxBytes) {}

  void Append(std::string line) {
    held.push_back(std::move(line));
    if (phase == Phase::Unmeasured) Measure();
    if (phase == Phase::Writing) Flush();
  }

 private:
  enum class Phase { Unmeasured, Measuring, Writing, Rotating };

  // One byte past the limit tells enough: the log is read no further.
  void Measure() {
    phase = Phase::Measuring;
    files.ReadRange(path, 0, maxBytes + 1,
                    [self = shared_from_this()](Result<platform::Bytes> bytes) {
                      self->size = bytes ? bytes->size() : 0;  // none yet: a first start
                      self->Resume();
                    });
  }

  // The log becomes the older one, replacing it. The rename is ordered after the appends
  // to the log, so the older file holds every line appended.
  void Rotate() {
    phase = Phase::Rotating;
    const std::string older = OlderPath(path);
    platform::LogInfo("analytics: ", path, " reached ", maxBytes, " bytes; it moves to ", older);
    files.Rename(path, older, [self = shared_from_this(), older](Result<void> moved) {
      // The log restarts all the same: it must not grow without bound.
      if (!moved) {
        platform::LogWarning("analytics: ", self->path, " not moved to ", older, ": ",
                             moved.error().Message);
        self->files.Delete(self->path, [](Result<void>) {});
      }
      self->size = 0;
      self->Resume();
    });
  }

  void Resume() {
    phase = Phase::Writing;
    Flush();
  }

  // The held lines that fit go in one append; the first that does not moves the log.
  void Flush() {
    std::string chunk;
    while (!held.empty()) {
      const std::string& line = held.front();
      // An empty log takes any line, so a line longer than the limit cannot loop.
      if (size > 0 && size + line.size() > maxBytes) {
        phase = Phase::Rotating;  // before the append, so the rotation follows it
        break;
      }
      size += line.size();
      chunk += line;
      held.pop_front();
    }
    if (!chunk.empty()) {
      files.Append(path, platform::Bytes(chunk.begin(), chunk.end()),
                   [p = path](Result<void> done) {
                     if (!done) {
                       platform::LogWarning("analytics event not written to ", p, ": ",
                                            done.error().Message);
                     }
                   });
    }
    if (phase == Phase::Rotating) Rotate();
  }

  platform::FileSystem& files;
  const std::string path;
  const std::uint64_t maxBytes;
  std::uint64_t size = 0;
  Phase phase = Phase::Unmeasured;
  std::deque<std::string> held;
};

std::string JsonLinesAnalytics::Time() const {
  // UTC with milliseconds: lines of different time zones sort alike.
  auto now = std::chrono::floor<std::chrono::milliseconds>(clock.Now().Utc);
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
  log->Append(Dump(Event(Time(), name)));
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                                  std::int64_t value) {
  Json line = Event(Time(), name);
  line["parameter"] = parameter;
  line["value"] = value;
  log->Append(Dump(line));
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                                  const std::string& value) {
  Json line = Event(Time(), name);
  line["parameter"] = parameter;
  line["value"] = value;
  log->Append(Dump(line));
}

JsonLinesAnalytics::JsonLinesAnalytics(platform::FileSystem& files, const platform::Clock& clock,
                                       std::string path, std::uint64_t maxBytes)
    : clock(clock), log(std::make_shared<Log>(files, std::move(path), maxBytes)) {}

}  // namespace tinfold::engagement
