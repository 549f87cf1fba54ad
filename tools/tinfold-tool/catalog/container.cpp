/*
 * Packs picture records into one byte block and reads its offset table back, through two helpers
 * that fix the byte order whatever the machine's own is. ReadOffsets checks the layout
 * BuildContainer writes and returns positions only, leaving the records undecoded. ContentChecksum
 * hashes the finished block together with the catalogue text.
 */
#include "catalog/container.hpp"

#include <cstdio>

namespace tinfold::tool::catalog {
namespace {

// The cast keeps the low byte of each shifted value, so 258 in 4 bytes becomes 2, 1, 0, 0.
void PutLittle(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Has no range check: the caller must ensure that at + bytes is within the input. Widening comes
// before the shift because shifts reach 56 bits.
std::uint64_t GetLittle(std::span<const std::uint8_t> in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(in[at + i]) << (8 * i);
  return v;
}

}  // namespace

std::vector<std::uint8_t> BuildContainer(std::span<const std::vector<std::uint8_t>> records) {
  std::vector<std::uint8_t> out;
  PutLittle(out, records.size(), 4);
  // The first record follows the table directly: records of 5 and 7 bytes give offsets 20 and 25,
  // and 32 bytes in all.
  std::uint64_t offset = 4 + 8 * records.size();
  for (const auto& r : records) {
    PutLittle(out, offset, 8);
    offset += r.size();
  }
  for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

Result<std::vector<std::int64_t>> ReadOffsets(std::span<const std::uint8_t> container) {
  if (container.size() < 4) return Fail("the container is shorter than its count");
  const auto count =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLittle(container, 0, 4)));
  if (count < 0) return Fail("the container has a negative count");
  const std::uint64_t recordsStart = 4 + 8 * static_cast<std::uint64_t>(count);
  // Tested before the vector is sized, so a count the file is too short for never leads to an
  // allocation.
  if (container.size() < recordsStart) return Fail("the container ends inside its offset table");
  std::vector<std::int64_t> offsets(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const std::uint64_t offset = GetLittle(container, 4 + 8 * i, 8);
    // The comparison is unsigned, so a value that would be negative as int64 fails as too large,
    // and the cast below keeps the value.
    if (offset < recordsStart || offset >= container.size()) {
      return Fail("offset " + std::to_string(i) + " points outside the records");
    }
    offsets[i] = static_cast<std::int64_t>(offset);
  }
  return offsets;
}

std::string ContentChecksum(std::span<const std::uint8_t> container, std::string_view catalogue) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  auto mix = [&hash](std::uint8_t b) {
    hash ^= b;
    hash *= 0x100000001b3ULL;
  };
  for (auto b : container) mix(b);
  for (char c : catalogue) mix(static_cast<std::uint8_t>(c));
  // Room for 16 digits and the terminating null; the format pads with zeros, so the length is
  // fixed.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace tinfold::tool::catalog
