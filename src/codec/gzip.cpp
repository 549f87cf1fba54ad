/*
 * Packs and unpacks gzip data in memory with libdeflate, in one call each way and without
 * streaming. Both directions therefore size the output buffer first: compression asks the library
 * for an upper bound, decompression takes the size stated in the trailer.
 */
#include "codec/gzip.hpp"

#include <libdeflate.h>

#include "codec/deflate_ptrs.hpp"

namespace tinfold::codec {

bool IsGzip(std::span<const std::uint8_t> data) {
  return data.size() >= 2 && data[0] == 0x1f && data[1] == 0x8b;
}

Result<std::vector<std::uint8_t>> GzipCompress(std::span<const std::uint8_t> data, int level) {
  CompressorPtr compressor(libdeflate_alloc_compressor(level));
  if (!compressor) return Fail("gzip: cannot start the compressor");
  std::vector<std::uint8_t> out(libdeflate_gzip_compress_bound(compressor.get(), data.size()));
  std::size_t size =
      libdeflate_gzip_compress(compressor.get(), data.data(), data.size(), out.data(), out.size());
  // libdeflate returns 0 when the output buffer is too small; otherwise this is the real length,
  // and the unused rest of the bound is cut off.
  if (size == 0) return Fail("gzip: the output does not fit");
  out.resize(size);
  return out;
}

Result<std::vector<std::uint8_t>> GzipDecompress(std::span<const std::uint8_t> data,
                                                 std::size_t maxBytes) {
  // Header (10 bytes) and trailer (CRC-32, then the size modulo 2^32, little-endian).
  if (!IsGzip(data) || data.size() < 18) return Fail("gzip: not a gzip stream");
  // Tail bytes 00 01 00 00 give 256. Because the field wraps, content of 2^32 + 5 bytes states 5
  // and fails later, when it does not fit the buffer.
  const std::uint8_t* tail = data.data() + data.size() - 4;
  std::size_t size = std::size_t{tail[0]} | std::size_t{tail[1]} << 8 | std::size_t{tail[2]} << 16 |
                     std::size_t{tail[3]} << 24;
  // Must come before the allocation below, whose size the input chooses.
  if (size > maxBytes) return Fail("gzip: the content is larger than allowed");
  DecompressorPtr decompressor(libdeflate_alloc_decompressor());
  if (!decompressor) return Fail("gzip: cannot start the decompressor");
  std::vector<std::uint8_t> out(size);
  std::size_t actual = 0;
  auto status = libdeflate_gzip_decompress(decompressor.get(), data.data(), data.size(), out.data(),
                                           out.size(), &actual);
  // A stated size that is not the real one (several members, a forged trailer) fails here.
  if (status != LIBDEFLATE_SUCCESS || actual != size) return Fail("gzip: the stream is broken");
  return out;
}

}  // namespace tinfold::codec
