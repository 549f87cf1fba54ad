/*
 * Ties libdeflate's handles to unique_ptr, so they are freed on every return path. The deleter is
 * not called for null, so a failed allocation can be held and tested.
 */
#pragma once

#include <libdeflate.h>

#include <memory>

namespace tinfold::codec {

// libdeflate's compressors and decompressors, owned.
struct DeflateCompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DeflateDecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
using CompressorPtr = std::unique_ptr<libdeflate_compressor, DeflateCompressorDeleter>;
using DecompressorPtr = std::unique_ptr<libdeflate_decompressor, DeflateDecompressorDeleter>;

}  // namespace tinfold::codec
