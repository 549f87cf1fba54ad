#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/result.hpp"

namespace tinfold::picture {

// Little-endian reads over bytes someone else owns. Every read checks what is
// left first: running out is an error value, never a read past the end, and a
// failed read leaves the position where it was.
class BinaryReader {
 public:
  explicit BinaryReader(std::span<const std::uint8_t> bytes, std::size_t position = 0)
      : bytes(bytes), position(position < bytes.size() ? position : bytes.size()) {}

  std::size_t Position() const { return position; }
  std::size_t Remaining() const { return bytes.size() - position; }
  std::size_t Length() const { return bytes.size(); }
  Result<void> Seek(std::size_t newPosition);

  Result<std::uint8_t> ReadByte();
  Result<std::int32_t> ReadInt32();
  Result<std::int64_t> ReadInt64();
  // A view of the next `count` bytes, valid as long as the underlying bytes are.
  Result<std::span<const std::uint8_t>> ReadBytes(std::size_t count);

 private:
  Result<std::span<const std::uint8_t>> Take(std::size_t count, const char* what);

  std::span<const std::uint8_t> bytes;
  std::size_t position;
};

}  // namespace tinfold::picture
