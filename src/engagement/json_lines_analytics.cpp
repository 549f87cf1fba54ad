#include "engagement/json_lines_analytics.hpp"

#include <chrono>
#include <cstdio>
#include <deque>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/log.hpp"
#include "platform/task.hpp"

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

// The log's state between the file calls: its size once measured, and the lines held
// back while it is measured or moved aside.
struct JsonLinesAnalytics::Log : std::enable_shared_from_this<Log> {
  Log(platform::FileSystem& files, std::string path, std::uint64_t maxBytes)
      : files(files), path(std::move(path)), maxBytes(maxBytes) {}

  void Append(std::string line) {
    held.push_back(std::move(line));
    if (!writing) platform::StartDetached(Write(shared_from_this()));
  }

 private:
  // Writes the held lines, at once when nothing is in the way. The frame keeps the log
  // until its lines are out, however long the sink lives.
  static platform::Task<void> Write(std::shared_ptr<Log> self) {
    self->writing = true;
    if (!self->measured) {
      // One byte past the limit tells enough: the log is read no further.
      auto bytes = co_await self->files.ReadRange(self->path, 0, self->maxBytes + 1);
      self->size = bytes ? bytes->size() : 0;  // none yet: a first start
      self->measured = true;
    }
    while (self->Flush()) co_await self->Rotate();
    self->writing = false;
  }

  // The held lines that fit go in one append; true when the first that does not must
  // move the log first.
  bool Flush() {
    std::string chunk;
    bool full = false;
    while (!held.empty()) {
      const std::string& line = held.front();
      // An empty log takes any line, so a line longer than the limit cannot loop.
      if (size > 0 && size + line.size() > maxBytes) {
        full = true;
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
    return full;
  }

  // The log becomes the older one, replacing it. The rename is ordered after the appends
  // to the log, so the older file holds every line appended.
  platform::Task<void> Rotate() {
    const std::string older = OlderPath(path);
    platform::LogInfo("analytics: ", path, " reached ", maxBytes, " bytes; it moves to ", older);
    auto moved = co_await files.Rename(path, older);
    // The log restarts all the same: it must not grow without bound.
    if (!moved) {
      platform::LogWarning("analytics: ", path, " not moved to ", older, ": ",
                           moved.error().Message);
      files.Delete(path, [](Result<void>) {});  // the next appends are ordered after it
    }
    size = 0;
  }

  platform::FileSystem& files;
  const std::string path;
  const std::uint64_t maxBytes;
  std::uint64_t size = 0;
  bool measured = false;
  bool writing = false;  // a flow is measuring, appending or moving the log
  std::deque<std::string> held;
};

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
