#include "picture/lz4_block.hpp"

#include <lz4.h>

#include <string>

namespace tinfold::picture {

namespace {

// No LZ4 block expands more than 255-fold (a token plus length bytes of 255
// each), so a larger claim is refused before anything is allocated for it.
constexpr std::uint64_t MaxRatio = 255;

}  // namespace

Result<std::vector<std::uint8_t>> CompressBlock(std::span<const std::uint8_t> data) {
  if (data.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) {
    return Fail("too much data for one LZ4 block (" + std::to_string(data.size()) + " bytes)");
  }
  const int size = static_cast<int>(data.size());
  std::vector<std::uint8_t> out(static_cast<std::size_t>(LZ4_compressBound(size)));
  const int written =
      LZ4_compress_default(reinterpret_cast<const char*>(data.data()),
                           reinterpret_cast<char*>(out.data()), size, static_cast<int>(out.size()));
  if (written <= 0) return Fail("LZ4 compression failed");
  out.resize(static_cast<std::size_t>(written));
  return out;
}

Result<void> DecompressBlockInto(std::span<const std::uint8_t> block, std::span<std::uint8_t> out) {
  const std::uint64_t limit = static_cast<std::uint64_t>(LZ4_MAX_INPUT_SIZE);
  if (block.size() > limit || out.size() > limit) {
    return Fail("LZ4 block too large (" + std::to_string(block.size()) + " bytes into " +
                std::to_string(out.size()) + ")");
  }
  if (out.size() > block.size() * MaxRatio) {
    return Fail("LZ4 block of " + std::to_string(block.size()) + " bytes cannot hold " +
                std::to_string(out.size()) + " bytes");
  }
  const int got = LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()),
                                      reinterpret_cast<char*>(out.data()),
                                      static_cast<int>(block.size()), static_cast<int>(out.size()));
  // A block that would write past the end also fails here: the output is exact.
  if (got < 0) {
    return Fail("LZ4 block is corrupt or longer than the expected " + std::to_string(out.size()) +
                " bytes");
  }
  if (static_cast<std::size_t>(got) != out.size()) {
    return Fail("LZ4 block decompressed to " + std::to_string(got) + " bytes, expected " +
                std::to_string(out.size()));
  }
  return {};
}

Result<std::vector<std::uint8_t>> DecompressBlock(std::span<const std::uint8_t> block,
                                                  std::size_t expectedSize) {
  // Checked before the allocation so a hostile size costs nothing.
  if (expectedSize > block.size() * MaxRatio ||
      expectedSize > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) {
    return Fail("LZ4 block of " + std::to_string(block.size()) + " bytes cannot hold " +
                std::to_string(expectedSize) + " bytes");
  }
  std::vector<std::uint8_t> out(expectedSize);
  auto done = DecompressBlockInto(block, out);
  if (!done) return std::unexpected(done.error());
  return out;
}

}  // namespace tinfold::picture
