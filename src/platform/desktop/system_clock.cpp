/*
 * Answers clock queries from the system: wall time paired with its UTC offset, and a separate
 * steady count for measuring intervals.
 */
#include "platform/desktop/system_clock.hpp"

#include <ctime>

namespace tinfold::platform {

LocalTime SystemClock::Now() const {
  auto now = std::chrono::system_clock::now();
  return LocalTime{now, UtcOffsetAt(now)};
}

std::chrono::seconds SystemClock::UtcOffsetAt(std::chrono::system_clock::time_point utc) const {
  std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
  std::tm local{};
  // The offset belongs to the instant asked about, so summer time counts; a failed conversion
  // gives 0.
  if (!::localtime_r(&seconds, &local)) return std::chrono::seconds{0};
  return std::chrono::seconds{local.tm_gmtoff};
}

std::chrono::nanoseconds SystemClock::Monotonic() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace tinfold::platform
