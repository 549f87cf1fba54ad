#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/result.hpp"

namespace tinfold::codec {

// True when `data` starts as a gzip member does.
bool IsGzip(std::span<const std::uint8_t> data);

// One gzip member (the form static hosts and CDNs serve a `.gz` file in).
Result<std::vector<std::uint8_t>> GzipCompress(std::span<const std::uint8_t> data, int level = 9);

// The content of one gzip member. A member that would unpack to more than `maxBytes` is
// refused before anything is unpacked: its trailer states the size.
Result<std::vector<std::uint8_t>> GzipDecompress(std::span<const std::uint8_t> data,
                                                 std::size_t maxBytes);

}  // namespace tinfold::codec
