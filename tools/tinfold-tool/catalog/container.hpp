#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

namespace tinfold::tool::catalog {

// "gamedata.bytes": int32 count P, P int64 offsets from the start of the file, then the
// picture records, little-endian. Record i belongs to the i-th catalogue picture.
std::vector<std::uint8_t> BuildContainer(std::span<const std::vector<std::uint8_t>> records);

// The offset table. Fails on a negative count, a table cut short or an offset outside
// the records' part of the file.
Result<std::vector<std::int64_t>> ReadOffsets(std::span<const std::uint8_t> container);

// 16 hex digits of the 64-bit FNV-1a hash of the container and the catalogue text, so
// any change of a record or an entry gives the catalogue a new checksum.
std::string ContentChecksum(std::span<const std::uint8_t> container, std::string_view catalogue);

}  // namespace tinfold::tool::catalog
