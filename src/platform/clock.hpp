#pragma once

#include <chrono>

namespace tinfold::platform {

// A wall-clock instant together with the local UTC offset in force at it, which
// is what an ISO 8601 date with offset ("2021-05-03T10:20:30.1234567+03:00") needs.
struct LocalTime {
  std::chrono::system_clock::time_point Utc{};
  std::chrono::seconds UtcOffset{0};  // local time = Utc + UtcOffset

  // The same instant on the local calendar.
  std::chrono::local_time<std::chrono::system_clock::duration> Local() const {
    return std::chrono::local_time<std::chrono::system_clock::duration>(Utc.time_since_epoch() +
                                                                        UtcOffset);
  }
};

// Real time (wall clock and monotonic). Game time is the FrameScheduler's; this
// clock is for dates that are stored and for measuring real durations.
class Clock {
 public:
  virtual ~Clock() = default;

  virtual LocalTime Now() const = 0;
  // The local UTC offset at an instant (daylight saving time makes it vary).
  virtual std::chrono::seconds UtcOffsetAt(std::chrono::system_clock::time_point utc) const = 0;
  // Time since an arbitrary fixed start; never goes backwards.
  virtual std::chrono::nanoseconds Monotonic() const = 0;
};

}  // namespace tinfold::platform
