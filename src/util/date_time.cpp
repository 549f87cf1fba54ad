/*
 * Reads and writes dates as text. The parsers fill a Fields record from left to right, ToLocal
 * checks it and turns it into a wall time in 100 ns ticks, and Split takes a wall time apart again
 * for the formatters. A date keeps its wall time and its UTC offset side by side; the offset is
 * not folded into the stored time. ParseLegacyDate tries the ISO form first and then
 * month/day/year, asking the clock for the offset when the text has none.
 */
#include "util/date_time.hpp"

#include <cstdio>

namespace tinfold::content {

namespace {

using std::chrono::days;
using std::chrono::local_days;
using std::chrono::seconds;

// The defaults stand for parts the text leaves out, so a date without a time reads as midnight.
struct Fields {
  int Year = 1, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
  std::int64_t Fraction = 0;  // 100 ns units
};

// Reads exactly `count` digits at `at`.
bool Digits(std::string_view text, std::size_t& at, std::size_t count, int& out) {
  // A failed read changes neither `at` nor `out`.
  if (at + count > text.size()) return false;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += count;
  out = value;
  return true;
}

// One or two digits, as the invariant culture's month and day may be written.
bool ShortDigits(std::string_view text, std::size_t& at, int& out) {
  if (!Digits(text, at, 1, out)) return false;
  int second = 0;
  // Takes at most one more digit, so "12/" gives 12 and a third digit is left for the caller to
  // reject.
  if (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    Digits(text, at, 1, second);
    out = out * 10 + second;
  }
  return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

Result<DateTime::LocalTicks> ToLocal(const Fields& f) {
  std::chrono::year_month_day ymd{std::chrono::year{f.Year},
                                  std::chrono::month{static_cast<unsigned>(f.Month)},
                                  std::chrono::day{static_cast<unsigned>(f.Day)}};
  // ok() refuses days the month does not have, such as 30 February; negative parts cannot arise,
  // as only digits are read.
  if (f.Year < 1 || !ymd.ok() || f.Hour > 23 || f.Minute > 59 || f.Second > 59) {
    return Fail("not a valid date");
  }
  auto day = local_days(ymd);
  return DateTime::LocalTicks(day.time_since_epoch()) + std::chrono::hours(f.Hour) +
         std::chrono::minutes(f.Minute) + seconds(f.Second) + DateTime::Ticks(f.Fraction);
}

Fields Split(const DateTime& date) {
  // Floors rather than truncates, so times before 1970 work: one hour before the epoch is 31
  // December at 23:00, with a positive time of day.
  auto day = std::chrono::floor<days>(date.Local);
  std::chrono::year_month_day ymd{day};
  std::chrono::hh_mm_ss<DateTime::Ticks> time{date.Local - day};
  Fields f;
  f.Year = static_cast<int>(ymd.year());
  f.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  f.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  f.Hour = static_cast<int>(time.hours().count());
  f.Minute = static_cast<int>(time.minutes().count());
  f.Second = static_cast<int>(time.seconds().count());
  f.Fraction = time.subseconds().count();
  return f;
}

std::string Format(const DateTime& date, bool trimFraction) {
  if (!date.IsSet()) return "0001-01-01T00:00:00";
  Fields f = Split(date);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", f.Year, f.Month, f.Day,
                f.Hour, f.Minute, f.Second);
  std::string text = buffer;
  // A fraction of 5000000 ticks is ".5000000", or ".5" when trimmed. Trimming leaves out a zero
  // fraction altogether, so the loop below stops at a non-zero digit.
  if (!trimFraction || f.Fraction != 0) {
    std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(f.Fraction));
    std::string fraction = buffer;
    if (trimFraction) {
      while (fraction.back() == '0') fraction.pop_back();
    }
    text += fraction;
  }
  auto offset = date.UtcOffset.count();
  // The sign is taken first because the hours alone would lose it: -1800 s is "-00:30".
  char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  std::snprintf(buffer, sizeof buffer, "%c%02lld:%02lld", sign,
                static_cast<long long>(offset / 3600), static_cast<long long>(offset / 60 % 60));
  return text + buffer;
}

}  // namespace

DateTime DateTime::FromLocalTime(const platform::LocalTime& now) {
  DateTime date;
  date.Local = LocalTicks(std::chrono::duration_cast<Ticks>(now.Local().time_since_epoch()));
  date.UtcOffset = now.UtcOffset;
  return date;
}

std::string FormatIsoDate(const DateTime& date) {
  return Format(date, true);
}

std::string FormatRoundTripDate(const DateTime& date) {
  return Format(date, false);
}

std::string FormatShortDate(const DateTime& date) {
  Fields f = Split(date);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", f.Month, f.Day, f.Year);
  return buffer;
}

Result<DateTime> ParseIsoDate(std::string_view text, seconds localOffset) {
  auto bad = [&]() { return Fail("not an ISO 8601 date: '" + std::string(text) + "'"); };
  Fields f;
  std::size_t at = 0;
  if (!Digits(text, at, 4, f.Year) || !Expect(text, at, '-') || !Digits(text, at, 2, f.Month) ||
      !Expect(text, at, '-') || !Digits(text, at, 2, f.Day) || !Expect(text, at, 'T') ||
      !Digits(text, at, 2, f.Hour) || !Expect(text, at, ':') || !Digits(text, at, 2, f.Minute) ||
      !Expect(text, at, ':') || !Digits(text, at, 2, f.Second)) {
    return bad();
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    std::size_t digits = 0;
    // The first digit is worth 1,000,000 ticks and the next a tenth of that: ".25" gives 2000000 +
    // 500000 = 2500000. An eighth digit is finer than a tick and fails the parse.
    std::int64_t scale = 1'000'000;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (++digits > 7) return bad();
      f.Fraction += (text[at] - '0') * scale;
      scale /= 10;
      ++at;
    }
    if (digits == 0) return bad();
  }
  DateTime date;
  bool hasOffset = false;
  if (at < text.size() && text[at] == 'Z') {
    ++at;
    hasOffset = true;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int sign = text[at] == '-' ? -1 : 1;
    ++at;
    int hours = 0, minutes = 0;
    if (!Digits(text, at, 2, hours) || !Expect(text, at, ':') || !Digits(text, at, 2, minutes) ||
        hours > 14 || minutes > 59) {
      return bad();
    }
    // "-03:30" gives -(10800 + 1800) = -12600 s.
    date.UtcOffset = seconds(sign * (hours * 3600 + minutes * 60));
    hasOffset = true;
  }
  // Anything left over makes the whole text invalid.
  if (at != text.size()) return bad();
  auto local = ToLocal(f);
  if (!local) return bad();
  date.Local = *local;
  // The unset date is written without an offset and stays unset.
  if (!hasOffset && date.IsSet()) date.UtcOffset = localOffset;
  return date;
}

Result<DateTime> ParseLegacyDate(std::string_view text, const platform::Clock& clock) {
  // The offset is needed to find the instant and the instant to find the offset: 12:00 with a
  // current offset of +2 h is looked up at 10:00 UTC, which may return +1 h for a winter date.
  auto offsetAt = [&](DateTime::LocalTicks local) {
    // The offset in force at that wall time: taken at the instant the current offset
    // suggests, which differs only within the hour around a daylight-saving change.
    auto guess =
        std::chrono::sys_time<DateTime::Ticks>(local.time_since_epoch()) - clock.Now().UtcOffset;
    return clock.UtcOffsetAt(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(guess));
  };
  if (auto iso = ParseIsoDate(text); iso) {
    // The text up to the seconds is 19 characters, so searching from there skips the hyphens of
    // the date; the successful parse ensures that length.
    bool hasOffset = text.find_first_of("Z+", 19) != std::string_view::npos ||
                     text.find('-', 19) != std::string_view::npos;
    if (!hasOffset) iso->UtcOffset = offsetAt(iso->Local);
    return iso;
  }
  Fields f;
  std::size_t at = 0;
  if (!ShortDigits(text, at, f.Month) || !Expect(text, at, '/') || !ShortDigits(text, at, f.Day) ||
      !Expect(text, at, '/') || !Digits(text, at, 4, f.Year)) {
    return Fail("not a date: '" + std::string(text) + "'");
  }
  if (at < text.size()) {
    if (!Expect(text, at, ' ') || !ShortDigits(text, at, f.Hour) || !Expect(text, at, ':') ||
        !Digits(text, at, 2, f.Minute)) {
      return Fail("not a date: '" + std::string(text) + "'");
    }
    // Seconds are optional; the comma steps past the colon before the digits are read.
    if (at < text.size() && text[at] == ':' && !(++at, Digits(text, at, 2, f.Second))) {
      return Fail("not a date: '" + std::string(text) + "'");
    }
    std::string_view rest = text.substr(at);
    if (rest == " PM" || rest == " AM") {
      if (f.Hour < 1 || f.Hour > 12) return Fail("not a date: '" + std::string(text) + "'");
      // Hour 12 wraps to 0 before the afternoon is added: 12 AM is 0, 12 PM is 12, 3 PM is 15.
      // Without a marker the hour is read on the 24-hour clock.
      f.Hour = f.Hour % 12 + (rest == " PM" ? 12 : 0);
    } else if (!rest.empty()) {
      return Fail("not a date: '" + std::string(text) + "'");
    }
  }
  auto local = ToLocal(f);
  if (!local) return Fail("not a date: '" + std::string(text) + "'");
  DateTime date;
  date.Local = *local;
  date.UtcOffset = offsetAt(date.Local);
  return date;
}

}  // namespace tinfold::content
