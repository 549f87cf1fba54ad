#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tinfold::picture {

struct MathHelper {
  // One bit per value (non-zero -> 1), least significant bit first, n / 8 + 1
  // bytes: the last byte carries the n mod 8 remaining values in its low bits and
  // is 0 when n is a multiple of 8.
  static std::vector<std::uint8_t> PackBools(std::span<const std::uint8_t> values);

  // The inverse: 8 × bytes.size() - paddingEnd values. A negative paddingEnd asks
  // for values beyond the bytes, which come out false; that is how an older file
  // that is a little short still yields one mark per cell.
  static std::vector<bool> UnpackBools(std::span<const std::uint8_t> bytes, int paddingEnd);

  // Packed size for n values.
  static std::size_t PackedSize(std::size_t n) { return n / 8 + 1; }
};

}  // namespace tinfold::picture
