/*
 * Converts between one-byte flags and packed bits, with the first flag in the lowest bit of each
 * byte.
 */
#include "picture/math_helper.hpp"

#include <algorithm>

namespace tinfold::picture {

std::vector<std::uint8_t> MathHelper::PackBools(std::span<const std::uint8_t> values) {
  std::vector<std::uint8_t> bytes(PackedSize(values.size()), 0);
  const std::size_t whole = values.size() / 8;
  for (std::size_t k = 0; k < whole; ++k) {
    const std::uint8_t* v = values.data() + 8 * k;
    unsigned b = 0;
    for (unsigned j = 0; j < 8; ++j) b |= (v[j] != 0 ? 1u : 0u) << j;
    bytes[k] = static_cast<std::uint8_t>(b);
  }
  unsigned last = 0;
  for (std::size_t i = 8 * whole; i < values.size(); ++i) {
    last |= (values[i] != 0 ? 1u : 0u) << (i - 8 * whole);
  }
  // Written even when no flags are left over, so PackedSize must exceed values.size() / 8: 16
  // flags fill bytes 0 and 1, and byte 2 is zero.
  bytes[whole] = static_cast<std::uint8_t>(last);
  return bytes;
}

std::vector<bool> MathHelper::UnpackBools(std::span<const std::uint8_t> bytes, int paddingEnd) {
  const long long count = 8LL * static_cast<long long>(bytes.size()) - paddingEnd;
  if (count <= 0) return {};
  std::vector<bool> values(static_cast<std::size_t>(count), false);
  // A negative paddingEnd asks for more values than the bytes hold; this limit stops the reads
  // there and the rest stay false.
  const std::size_t fromBytes = std::min<std::size_t>(values.size(), 8 * bytes.size());
  for (std::size_t i = 0; i < fromBytes; ++i) values[i] = ((bytes[i / 8] >> (i % 8)) & 1u) != 0;
  return values;
}

}  // namespace tinfold::picture
