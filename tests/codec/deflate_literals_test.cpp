/*
 * Packs byte sequences into zlib streams and has libdeflate, an independent decoder, unpack them
 * again. It also checks the Huffman code lengths by themselves, since a stream is only decodable
 * if they stay within the limit and form a complete code.
 */
#include "codec/deflate_literals.hpp"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <random>
#include <string>
#include <vector>

namespace tinfold::codec {
namespace {

// The size is an upper bound for the output: the buffer is cut to the number of bytes really
// produced.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& zlib, std::size_t size) {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  std::vector<std::uint8_t> out(size);
  std::size_t actual = 0;
  auto result =
      libdeflate_zlib_decompress(d, zlib.data(), zlib.size(), out.data(), out.size(), &actual);
  libdeflate_free_decompressor(d);
  EXPECT_EQ(result, LIBDEFLATE_SUCCESS);
  out.resize(actual);
  return out;
}

TEST(LiteralOnlyZlib, InflatesToTheInput) {
  std::mt19937 random(5);
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"one byte", {42}});
  cases.push_back({"one value", std::vector<std::uint8_t>(5000, 7)});
  std::vector<std::uint8_t> uniform(70000);
  for (auto& b : uniform) b = static_cast<std::uint8_t>(random());
  cases.push_back({"uniform noise", uniform});
  // Geometric counts push the rarest symbols past 15 bits unless the lengths are limited.
  std::vector<std::uint8_t> skewed;
  // The shifts run left to right: symbol 0 gets 2^25 / 2^6 = 524288 copies, symbol 19 gets one,
  // and symbols 20 to 25 get none.
  for (int s = 0; s < 26; ++s)
    skewed.insert(skewed.end(), std::size_t{1} << (25 - s) >> 6, std::uint8_t(s));
  std::shuffle(skewed.begin(), skewed.end(), random);
  cases.push_back({"skewed", skewed});

  for (const auto& [name, data] : cases) {
    LiteralOnlyZlib stream(data);
    auto bytes = stream.Write();
    EXPECT_EQ(bytes.size(), stream.Size()) << name;
    // The 16 spare bytes let a stream that inflates to slightly too much show up as a difference
    // in the data.
    EXPECT_EQ(Inflate(bytes, data.size() + 16), data) << name;
  }
}

TEST(LiteralOnlyZlib, CodesSkewedDataInFewerBitsThanBytes) {
  std::vector<std::uint8_t> data(10000, 0);
  for (std::size_t i = 0; i < data.size(); i += 10) data[i] = 1;
  // A quarter of the size means two bits per input byte. With nine zeros to each one, a one-bit
  // code for zero stays well below that.
  EXPECT_LT(LiteralOnlyZlib(data).Size(), data.size() / 4);
}

TEST(HuffmanLengths, LimitsTheLengthAndKeepsTheCodeComplete) {
  // Fibonacci counts give the deepest Huffman tree: 30 symbols would reach 29 bits, so both limits
  // have to shorten codes.
  std::vector<std::uint32_t> fibonacci = {1, 1};
  while (fibonacci.size() < 30) fibonacci.push_back(fibonacci.end()[-1] + fibonacci.end()[-2]);
  fibonacci.push_back(0);  // an unused symbol
  for (int limit : {7, 15}) {
    auto lengths = HuffmanLengths(fibonacci, limit);
    double kraft = 0;
    for (std::size_t s = 0; s < lengths.size(); ++s) {
      if (fibonacci[s] == 0) {
        EXPECT_EQ(lengths[s], 0);
        continue;
      }
      ASSERT_GE(lengths[s], 1);
      ASSERT_LE(lengths[s], limit);
      // A code of length n takes 1 / 2^n of the code space. The sum must be exactly 1: more cannot
      // be decoded, less leaves bit patterns without a symbol. Powers of two add up exactly in a
      // double.
      kraft += 1.0 / double(1u << lengths[s]);
    }
    EXPECT_DOUBLE_EQ(kraft, 1.0) << "limit " << limit;
  }
  auto lone = HuffmanLengths(std::vector<std::uint32_t>{0, 0, 9}, 15);
  // One used symbol would fill only half the code space, so an unused one also gets a one-bit
  // code: 1/2 + 1/2 = 1.
  EXPECT_EQ(lone, (std::vector<std::uint8_t>{1, 0, 1}));
}

}  // namespace
}  // namespace tinfold::codec
