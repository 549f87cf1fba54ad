#include "util/ascii.hpp"

namespace tinfold::content {

std::string ToAsciiText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A lead byte and its continuation bytes make one character; a stray
    // continuation byte counts as a character of its own.
    out += '?';
    ++i;
    if (c >= 0xC0) {
      while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
  }
  return out;
}

std::vector<std::uint8_t> ToAsciiBytes(std::string_view utf8) {
  auto text = ToAsciiText(utf8);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string FromAsciiBytes(std::span<const std::uint8_t> bytes) {
  std::string out(bytes.size(), '?');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] < 0x80) out[i] = static_cast<char>(bytes[i]);
  }
  return out;
}

}  // namespace tinfold::content
