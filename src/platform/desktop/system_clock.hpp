#pragma once

#include "platform/clock.hpp"

namespace tinfold::platform {

// The machine's clocks; the UTC offset comes from the local time zone (TZ).
class SystemClock final : public Clock {
 public:
  LocalTime Now() const override;
  std::chrono::seconds UtcOffsetAt(std::chrono::system_clock::time_point utc) const override;
  std::chrono::nanoseconds Monotonic() const override;
};

}  // namespace tinfold::platform
