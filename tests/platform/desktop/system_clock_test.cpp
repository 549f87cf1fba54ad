#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/desktop/system_clock.hpp"

namespace tinfold::platform {
namespace {

// Sets TZ for one test and puts the old zone back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (previous.empty()) {
      ::unsetenv("TZ");
    } else {
      ::setenv("TZ", previous.c_str(), 1);
    }
    ::tzset();
  }

 private:
  std::string previous;
};

TEST(SystemClock, CarriesTheLocalOffset) {
  SystemClock clock;
  {
    TimeZone zone("XYZ-3");  // POSIX signs are inverted: three hours east of UTC
    auto now = clock.Now();
    EXPECT_EQ(now.UtcOffset, std::chrono::hours(3));
    EXPECT_EQ(now.Local().time_since_epoch() - now.Utc.time_since_epoch(), std::chrono::hours(3));
  }
  {
    // Daylight saving time: the offset depends on the instant.
    TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    using namespace std::chrono;
    EXPECT_EQ(clock.UtcOffsetAt(sys_days{2021y / January / 15}), hours(1));
    EXPECT_EQ(clock.UtcOffsetAt(sys_days{2021y / July / 15}), hours(2));
  }
}

TEST(SystemClock, MonotonicTimeNeverGoesBack) {
  SystemClock clock;
  auto first = clock.Monotonic();
  auto second = clock.Monotonic();
  EXPECT_LE(first, second);
}

}  // namespace
}  // namespace tinfold::platform
