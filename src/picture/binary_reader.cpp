/*
 * Reads fixed-size values and byte views from a borrowed span. Every read goes through Take, which
 * alone checks the length and advances the position.
 */
#include "picture/binary_reader.hpp"

#include <string>

namespace tinfold::picture {

Result<void> BinaryReader::Seek(std::size_t newPosition) {
  // An offset equal to the size is allowed: it leaves nothing to read.
  if (newPosition > bytes.size()) {
    return Fail("offset " + std::to_string(newPosition) + " is beyond the end (" +
                std::to_string(bytes.size()) + " bytes)");
  }
  position = newPosition;
  return {};
}

Result<std::span<const std::uint8_t>> BinaryReader::Take(std::size_t count, const char* what) {
  // Comparing with what is left, not position + count with the size, cannot overflow, since
  // position never exceeds the size.
  if (count > Remaining()) {
    return Fail(std::string("unexpected end of data reading ") + what + " at offset " +
                std::to_string(position) + " (" + std::to_string(count) + " bytes wanted, " +
                std::to_string(Remaining()) + " left)");
  }
  auto view = bytes.subspan(position, count);
  position += count;
  return view;
}

Result<std::uint8_t> BinaryReader::ReadByte() {
  auto b = Take(1, "a byte");
  if (!b) return std::unexpected(b.error());
  return (*b)[0];
}

Result<std::int32_t> BinaryReader::ReadInt32() {
  auto b = Take(4, "an int32");
  if (!b) return std::unexpected(b.error());
  std::uint32_t v = 0;
  // Starts at the highest byte, so the first one ends up lowest: 01 02 00 00 gives 513. The
  // unsigned accumulator keeps the shifts well defined for negative values.
  for (int i = 3; i >= 0; --i) v = (v << 8) | (*b)[static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(v);
}

Result<std::int64_t> BinaryReader::ReadInt64() {
  auto b = Take(8, "an int64");
  if (!b) return std::unexpected(b.error());
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | (*b)[static_cast<std::size_t>(i)];
  return static_cast<std::int64_t>(v);
}

Result<std::span<const std::uint8_t>> BinaryReader::ReadBytes(std::size_t count) {
  return Take(count, "a byte block");
}

}  // namespace tinfold::picture
