#pragma once

#include <string>

namespace tinfold::content {

// The separators of the device's culture; the default is the invariant culture's.
struct NumberCulture {
  std::string DecimalSeparator = ".";
  std::string GroupSeparator = ",";
};

// A count shortened for display: 1500 → "1.50K", 12345 → "12.3K", 123456 → "123K",
// 2000000 → "2.00M"; below 1000 (and for negative numbers) the plain number.
std::string AbbreviateNumber(float number, const NumberCulture& culture = {});

}  // namespace tinfold::content
