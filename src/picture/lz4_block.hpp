#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/result.hpp"

namespace tinfold::picture {

// One raw block of the published LZ4 block format: no frame, no length inside.
// The exact compressed bytes (not the worst-case buffer).
Result<std::vector<std::uint8_t>> CompressBlock(std::span<const std::uint8_t> data);

// Decompresses into `out`, which must be filled exactly: a block that yields
// fewer or more bytes than out.size() is an error.
Result<void> DecompressBlockInto(std::span<const std::uint8_t> block, std::span<std::uint8_t> out);

Result<std::vector<std::uint8_t>> DecompressBlock(std::span<const std::uint8_t> block,
                                                  std::size_t expectedSize);

}  // namespace tinfold::picture
