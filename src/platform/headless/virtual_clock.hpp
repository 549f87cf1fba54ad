#pragma once

#include <chrono>
#include <mutex>

#include "platform/clock.hpp"

namespace tinfold::platform {

// A clock that moves only when a test moves it. Header-only and standard C++, so
// core tests can use it in builds without the platform libraries.
class VirtualClock final : public Clock {
 public:
  // Starts at 2021-05-03T10:20:30Z with UTC offset 0 unless told otherwise.
  explicit VirtualClock(std::chrono::system_clock::time_point start =
                            std::chrono::sys_days{std::chrono::year{2021} / 5 / 3} +
                            std::chrono::hours{10} + std::chrono::minutes{20} +
                            std::chrono::seconds{30},
                        std::chrono::seconds utcOffset = std::chrono::seconds{0})
      : wall(start), offset(utcOffset) {}

  LocalTime Now() const override {
    std::lock_guard lock(mutex);
    return LocalTime{wall, offset};
  }
  std::chrono::seconds UtcOffsetAt(std::chrono::system_clock::time_point) const override {
    std::lock_guard lock(mutex);
    return offset;
  }
  std::chrono::nanoseconds Monotonic() const override {
    std::lock_guard lock(mutex);
    return monotonic;
  }

  // Moves both the wall clock and the monotonic clock forward.
  void Advance(std::chrono::nanoseconds duration) {
    std::lock_guard lock(mutex);
    wall += std::chrono::duration_cast<std::chrono::system_clock::duration>(duration);
    monotonic += duration;
  }
  // Sets the wall clock (it may jump back, as a real one can); monotonic time stays.
  void SetWallTime(std::chrono::system_clock::time_point utc) {
    std::lock_guard lock(mutex);
    wall = utc;
  }
  void SetUtcOffset(std::chrono::seconds utcOffset) {
    std::lock_guard lock(mutex);
    offset = utcOffset;
  }

 private:
  mutable std::mutex mutex;
  std::chrono::system_clock::time_point wall;
  std::chrono::seconds offset;
  std::chrono::nanoseconds monotonic{0};
};

}  // namespace tinfold::platform
