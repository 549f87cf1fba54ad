#pragma once

#include <cstdint>

#include "picture/paint_data.hpp"

namespace tinfold::picture {

// The largest files the game writes for a picture, so that a reader refuses anything
// larger before reading it: a file beyond these was not written by the game.

// The most an LZ4 block of `bytes` input bytes takes.
constexpr std::uint64_t Lz4BlockBound(std::uint64_t bytes) {
  return bytes + bytes / 255 + 16;
}

inline constexpr std::uint64_t MaxCellCount =
    static_cast<std::uint64_t>(MaxPictureSide) * static_cast<std::uint64_t>(MaxPictureSide);

// A picture record: a header and palette well below 64 KB, then one block of one
// palette index a cell.
inline constexpr std::uint64_t MaxRecordFileBytes = (64u << 10) + Lz4BlockBound(MaxCellCount);

// A progress file: one block of the packed marks, a bit a cell.
constexpr std::uint64_t MaxProgressFileBytes(std::uint64_t cellCount) {
  return Lz4BlockBound(cellCount / 8 + 1);
}

// A painting history: its 24-byte header, then one block of at most six bytes a cell
// (a cell painted as an action of its own: a count, its cell id as the gap, a length).
constexpr std::uint64_t MaxHistoryFileBytes(std::uint64_t cellCount) {
  return 24 + Lz4BlockBound(6 * cellCount);
}

}  // namespace tinfold::picture
