#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tinfold::codec {

// A zlib stream that codes every byte as a Huffman literal, with no string matches
// (zlib's Z_HUFFMAN_ONLY). For noisy image data, such as filtered photos, short matches
// cost more than the literals they replace and this is the smaller stream; the fast
// libdeflate levels take every match they find and cannot be told otherwise.
class LiteralOnlyZlib {
 public:
  explicit LiteralOnlyZlib(std::span<const std::uint8_t> data);

  // Size in bytes of the stream Write() produces, known before writing it.
  std::size_t Size() const { return size; }
  std::vector<std::uint8_t> Write() const;

 private:
  std::span<const std::uint8_t> data;
  std::vector<std::uint32_t> counts;        // per literal/length symbol, 0..256
  std::vector<std::uint8_t> lengths;        // code length per symbol (257 literal + 1 distance)
  std::vector<std::uint8_t> lengthLengths;  // code lengths of the code-length alphabet
  std::size_t size = 0;
};

// Huffman code lengths for the symbol counts, none longer than maxLength; symbols with a
// count of 0 get length 0. Needs at least two used symbols for a complete code.
std::vector<std::uint8_t> HuffmanLengths(std::span<const std::uint32_t> counts, int maxLength);

}  // namespace tinfold::codec
