/*
 * Builds a byte buffer by appending, with both integer writes sharing one loop that emits the
 * lowest byte first.
 */
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tinfold::picture {

// Little-endian writes appended to a byte vector.
class BinaryWriter {
 public:
  void WriteByte(std::uint8_t v) { bytes.push_back(v); }
  void WriteInt32(std::int32_t v) { WriteLittle(static_cast<std::uint32_t>(v), 4); }
  void WriteInt64(std::int64_t v) { WriteLittle(static_cast<std::uint64_t>(v), 8); }
  // The data must not be a view of this writer's own buffer, which may reallocate while growing.
  void WriteBytes(std::span<const std::uint8_t> data) {
    bytes.insert(bytes.end(), data.begin(), data.end());
  }

  const std::vector<std::uint8_t>& Bytes() const { return bytes; }
  std::vector<std::uint8_t> TakeBytes() { return std::move(bytes); }

 private:
  void WriteLittle(std::uint64_t v, int count) {
    // 513 with count 4 appends 01 02 00 00.
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }

  std::vector<std::uint8_t> bytes;
};

}  // namespace tinfold::picture
