#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tinfold::content {

// Text of the game's files is 7-bit ASCII both ways. Writing: every character
// outside ASCII (one UTF-8 sequence, however long) becomes one '?'.
std::string ToAsciiText(std::string_view utf8);
std::vector<std::uint8_t> ToAsciiBytes(std::string_view utf8);

// Reading: every byte above 127 becomes '?'.
std::string FromAsciiBytes(std::span<const std::uint8_t> bytes);

}  // namespace tinfold::content
