#include "util/abbreviate_number.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tinfold::content {

namespace {

// The value rounded first to seven significant digits (what single precision carries)
// and then to `decimals` places, halves away from zero, as a custom numeric pattern does;
// the integer part is grouped by threes.
std::string FormatPattern(float value, int decimals, const NumberCulture& culture) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(std::fabs(value)));
  // buffer: d.dddddde±XX
  std::string digits;
  digits += buffer[0];
  digits.append(buffer + 2, 6);
  int exponent = std::atoi(buffer + 9);
  int pointAt = exponent + 1;  // digits before the decimal point
  // Keep pointAt + decimals digits, rounding on the next one.
  int keep = pointAt + decimals;
  if (keep < 0) return "0";
  if (keep < static_cast<int>(digits.size())) {
    bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    for (int i = keep - 1; up && i >= 0; --i) {
      auto& d = digits[static_cast<std::size_t>(i)];
      if (d == '9') {
        d = '0';
      } else {
        ++d;
        up = false;
      }
    }
    if (up) {
      digits.insert(digits.begin(), '1');
      ++pointAt;
    }
  }
  while (static_cast<int>(digits.size()) < pointAt + decimals) digits += '0';
  std::string whole = digits.substr(0, static_cast<std::size_t>(pointAt));
  std::string fraction = digits.substr(static_cast<std::size_t>(pointAt));
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += culture.GroupSeparator;
    grouped += whole[i];
  }
  std::string text = grouped;
  if (decimals > 0) text += culture.DecimalSeparator + fraction;
  return value < 0 ? "-" + text : text;
}

std::string PlainInvariant(float number) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  for (auto& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

}  // namespace

std::string AbbreviateNumber(float number, const NumberCulture& culture) {
  struct Threshold {
    float Value;
    const char* Letter;
  };
  static constexpr Threshold thresholds[] = {{1e9f, "B"}, {1e6f, "M"}, {1e3f, "K"}};
  for (const auto& t : thresholds) {
    if (std::fabs(number) < t.Value) continue;
    float b = number / t.Value;
    float c = std::floor(b);
    if (c <= 0) continue;  // negative numbers fall through to the plain form
    int decimals = c >= 100 ? 0 : (c > 9 ? 1 : 2);
    return FormatPattern(b, decimals, culture) + t.Letter;
  }
  return PlainInvariant(number);
}

}  // namespace tinfold::content
