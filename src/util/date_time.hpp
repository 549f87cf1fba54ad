#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "platform/result.hpp"

namespace tinfold::content {

// A date as the records keep it: the local wall-clock time with the UTC offset in
// force when it was taken, to 100 ns (the seven fraction digits of the text form).
// The unset date is the smallest value, 0001-01-01T00:00:00, with no offset.
struct DateTime {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  using LocalTicks = std::chrono::local_time<Ticks>;

  LocalTicks Local = MinLocal();
  std::chrono::seconds UtcOffset{0};

  static constexpr LocalTicks MinLocal() {
    return LocalTicks(std::chrono::local_days(std::chrono::year{1} / 1 / 1).time_since_epoch());
  }
  static DateTime Unset() { return DateTime{}; }
  static DateTime FromLocalTime(const platform::LocalTime& now);

  bool IsSet() const { return Local != MinLocal(); }
  // The instant, for comparing dates taken in different time zones.
  std::chrono::sys_time<Ticks> Utc() const {
    return std::chrono::sys_time<Ticks>(Local.time_since_epoch() - UtcOffset);
  }
  bool operator==(const DateTime&) const = default;
};

// The records' JSON form: "2021-05-03T10:20:30.1234567+03:00" with trailing zeros of the
// fraction dropped (and the point with them); the unset date as "0001-01-01T00:00:00".
std::string FormatIsoDate(const DateTime& date);
// The round-trip form of the preferences store: always seven fraction digits.
std::string FormatRoundTripDate(const DateTime& date);
// "MM/dd/yyyy", the date the rating popup was last shown.
std::string FormatShortDate(const DateTime& date);

// Reads both forms above, and also "Z" for UTC. A text without an offset is a local
// time; it takes the offset `localOffset` (0 when no clock is at hand). Fails on
// anything else, including dates that do not exist (February 30).
Result<DateTime> ParseIsoDate(std::string_view text, std::chrono::seconds localOffset = {});

// The dates the first version left in the preferences store: ISO 8601 as above, or
// the invariant culture's "MM/dd/yyyy HH:mm:ss" (the time part optional), as local times.
Result<DateTime> ParseLegacyDate(std::string_view text, const platform::Clock& clock);

}  // namespace tinfold::content
