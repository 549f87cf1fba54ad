#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/result.hpp"

namespace tinfold::picture {

// The progress file: one LZ4 block of the packed paint marks (MathHelper::PackBools
// of the marks in cell-id order), nothing else.
struct ProgressFile {
  // "process/<name>.bytes". Refuses names that could leave the folder.
  static Result<std::string> PathFor(const std::string& pictureName);

  static Result<std::vector<std::uint8_t>> Encode(std::span<const std::uint8_t> process);
  // The marks (0 or 255) of `cellCount` cells; the block must decompress to
  // exactly cellCount / 8 + 1 bytes.
  static Result<std::vector<std::uint8_t>> Decode(std::span<const std::uint8_t> file,
                                                  std::size_t cellCount);
  // Decode, with every failure giving an unpainted picture of cellCount zeros.
  static std::vector<std::uint8_t> DecodeOrBlank(std::span<const std::uint8_t> file,
                                                 std::size_t cellCount);
};

// What a progress file of the first version holds.
struct LegacyProgress {
  std::int32_t Time = 0;              // seconds spent on the picture
  std::vector<std::uint8_t> Process;  // exactly n marks, 0 or 255
};

// The first version: a byte (unused), int32 time, int32 L, int32 M, L bytes of a
// block that decompresses to M bytes of packed marks. Kept only when
// n - 8 <= 8 M <= n + 8; extra bits are dropped and missing marks count as open.
// Any error (outside that tolerance, truncated, corrupt) means the file cannot be kept.
struct LegacyProgressFile {
  static bool WithinTolerance(std::int64_t packedBytes, std::size_t cellCount);
  static Result<LegacyProgress> Read(std::span<const std::uint8_t> file, std::size_t cellCount);
};

}  // namespace tinfold::picture
