#include "codec/deflate_literals.hpp"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <queue>

namespace tinfold::codec {
namespace {

constexpr int LiteralSymbols = 257;  // 256 bytes and end-of-block
constexpr int EndOfBlock = 256;
// Order in which the code-length code lengths are sent (RFC 1951, 3.2.7).
constexpr std::array<int, 19> LengthOrder{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

// Plain Huffman lengths from a count table (no limit).
std::vector<std::uint8_t> UnlimitedLengths(std::span<const std::uint64_t> counts) {
  struct Node {
    std::uint64_t Count;
    int Left, Right;  // -1 for a leaf
  };
  std::vector<Node> nodes;
  using Entry = std::pair<std::uint64_t, int>;  // count, node; ties by node index
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  std::vector<int> leafOf(counts.size(), -1);
  for (std::size_t s = 0; s < counts.size(); ++s) {
    if (counts[s] == 0) continue;
    leafOf[s] = static_cast<int>(nodes.size());
    nodes.push_back({counts[s], -1, -1});
    queue.push({counts[s], leafOf[s]});
  }
  while (queue.size() > 1) {
    auto [countA, a] = queue.top();
    queue.pop();
    auto [countB, b] = queue.top();
    queue.pop();
    nodes.push_back({countA + countB, a, b});
    queue.push({countA + countB, static_cast<int>(nodes.size()) - 1});
  }
  // Depths from the root down; children always have smaller indexes than parents.
  std::vector<std::uint8_t> depth(nodes.size(), 0);
  for (int n = static_cast<int>(nodes.size()) - 1; n >= 0; --n) {
    if (nodes[n].Left < 0) continue;
    depth[nodes[n].Left] = depth[nodes[n].Right] = static_cast<std::uint8_t>(depth[n] + 1);
  }
  std::vector<std::uint8_t> lengths(counts.size(), 0);
  for (std::size_t s = 0; s < counts.size(); ++s) {
    if (leafOf[s] >= 0) lengths[s] = depth[leafOf[s]];
  }
  return lengths;
}

// Canonical codes (RFC 1951, 3.2.2), bit-reversed for the LSB-first bit writer.
std::vector<std::uint16_t> CanonicalCodes(std::span<const std::uint8_t> lengths) {
  std::array<std::uint16_t, 16> lengthCount{};
  for (auto l : lengths) ++lengthCount[l];
  lengthCount[0] = 0;
  std::array<std::uint16_t, 16> next{};
  std::uint16_t code = 0;
  for (int bits = 1; bits < 16; ++bits) {
    code = static_cast<std::uint16_t>((code + lengthCount[bits - 1]) << 1);
    next[bits] = code;
  }
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    int len = lengths[s];
    if (len == 0) continue;
    std::uint16_t c = next[len]++;
    std::uint16_t reversed = 0;
    for (int i = 0; i < len; ++i)
      reversed = static_cast<std::uint16_t>(reversed << 1 | (c >> i & 1));
    codes[s] = reversed;
  }
  return codes;
}

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out(out) {}
  void Put(std::uint32_t bits, int count) {
    buffer |= std::uint64_t{bits} << used;
    used += count;
    while (used >= 8) {
      out.push_back(static_cast<std::uint8_t>(buffer));
      buffer >>= 8;
      used -= 8;
    }
  }
  void Flush() {
    if (used > 0) out.push_back(static_cast<std::uint8_t>(buffer));
    buffer = 0;
    used = 0;
  }

 private:
  std::vector<std::uint8_t>& out;
  std::uint64_t buffer = 0;
  int used = 0;
};

int SentLengthLengths(std::span<const std::uint8_t> lengthLengths) {
  int count = 19;
  while (count > 4 && lengthLengths[LengthOrder[count - 1]] == 0) --count;
  return count;
}

}  // namespace

std::vector<std::uint8_t> HuffmanLengths(std::span<const std::uint32_t> counts, int maxLength) {
  std::vector<std::uint64_t> scaled(counts.begin(), counts.end());
  if (std::count_if(scaled.begin(), scaled.end(), [](auto c) { return c > 0; }) < 2) {
    // A code needs two symbols to be complete: pair the lone symbol with a neighbour.
    std::vector<std::uint8_t> lengths(counts.size(), 0);
    auto used = std::find_if(scaled.begin(), scaled.end(), [](auto c) { return c > 0; });
    std::size_t first = used == scaled.end() ? 0 : static_cast<std::size_t>(used - scaled.begin());
    lengths[first] = 1;
    lengths[first == 0 ? 1 : 0] = 1;
    return lengths;
  }
  for (;;) {
    auto lengths = UnlimitedLengths(scaled);
    if (*std::max_element(lengths.begin(), lengths.end()) <= maxLength) return lengths;
    // Too deep: flatten the distribution and try again (used counts stay above 0).
    for (auto& c : scaled) {
      if (c > 0) c = c / 2 + 1;
    }
  }
}

LiteralOnlyZlib::LiteralOnlyZlib(std::span<const std::uint8_t> bytes)
    : data(bytes), counts(LiteralSymbols, 0) {
  // Four partial tables keep the counting loop free of store-to-load stalls.
  std::array<std::array<std::uint32_t, 256>, 4> partial{};
  std::size_t i = 0;
  for (; i + 4 <= bytes.size(); i += 4) {
    ++partial[0][bytes[i]];
    ++partial[1][bytes[i + 1]];
    ++partial[2][bytes[i + 2]];
    ++partial[3][bytes[i + 3]];
  }
  for (; i < bytes.size(); ++i) ++partial[0][bytes[i]];
  for (int s = 0; s < 256; ++s)
    counts[s] = partial[0][s] + partial[1][s] + partial[2][s] + partial[3][s];
  counts[EndOfBlock] = 1;

  lengths = HuffmanLengths(counts, 15);
  lengths.push_back(0);  // the one distance code, unused: "all literals"
  std::vector<std::uint32_t> lengthCounts(19, 0);
  for (auto l : lengths) ++lengthCounts[l];
  lengthLengths = HuffmanLengths(lengthCounts, 7);

  std::uint64_t bits = 3 + 5 + 5 + 4 + 3 * std::uint64_t(SentLengthLengths(lengthLengths));
  for (auto l : lengths) bits += lengthLengths[l];
  for (int s = 0; s < LiteralSymbols; ++s) bits += std::uint64_t{counts[s]} * lengths[s];
  size = 2 + (bits + 7) / 8 + 4;  // zlib header, deflate block, Adler-32
}

std::vector<std::uint8_t> LiteralOnlyZlib::Write() const {
  std::vector<std::uint8_t> out;
  out.reserve(size);
  out.push_back(0x78);  // deflate, 32 KiB window
  out.push_back(0x01);  // fastest-level hint; (0x78 << 8 | 0x01) is a multiple of 31
  BitWriter writer(out);
  writer.Put(1, 1);  // final block
  writer.Put(2, 2);  // dynamic Huffman codes
  writer.Put(LiteralSymbols - 257, 5);
  writer.Put(1 - 1, 5);  // one distance code
  const int sent = SentLengthLengths(lengthLengths);
  writer.Put(static_cast<std::uint32_t>(sent - 4), 4);
  for (int i = 0; i < sent; ++i) writer.Put(lengthLengths[LengthOrder[i]], 3);
  const auto lengthCodes = CanonicalCodes(lengthLengths);
  for (auto l : lengths) writer.Put(lengthCodes[l], lengthLengths[l]);
  const std::span<const std::uint8_t> literalLengths(lengths.data(), LiteralSymbols);
  const auto codes = CanonicalCodes(literalLengths);
  for (std::uint8_t byte : data) writer.Put(codes[byte], lengths[byte]);
  writer.Put(codes[EndOfBlock], lengths[EndOfBlock]);
  writer.Flush();
  std::uint32_t adler = libdeflate_adler32(1, data.data(), data.size());
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(adler >> shift));
  return out;
}

}  // namespace tinfold::codec
