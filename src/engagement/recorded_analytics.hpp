/*
 * Stores events in memory in the order they were logged, so that a test can compare them with the
 * ones it expects.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engagement/analytics.hpp"

namespace tinfold::engagement {

// Keeps every event, for tests that check what a screen logged.
class RecordedAnalytics final : public Analytics {
 public:
  struct Event {
    std::string Name;
    std::string Parameter;  // empty for events without one
    // Its type shows which overload was called: monostate means no value, and the number 1 does
    // not equal the text "1".
    std::variant<std::monostate, std::int64_t, std::string> Value;
    bool operator==(const Event&) const = default;
  };

  void LogEvent(const std::string& name) override { events.push_back({name, {}, {}}); }
  void LogEvent(const std::string& name, const std::string& parameter,
                std::int64_t value) override {
    events.push_back({name, parameter, value});
  }
  void LogEvent(const std::string& name, const std::string& parameter,
                const std::string& value) override {
    events.push_back({name, parameter, value});
  }

  // Refers to the live list, so later events show up in it and Clear empties it.
  const std::vector<Event>& Events() const { return events; }
  void Clear() { events.clear(); }

 private:
  std::vector<Event> events;
};

}  // namespace tinfold::engagement
