#pragma once

#include <libdeflate.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.hpp"

namespace tinfold::testsupport {

// One entry of a hand-made zip archive; the optional fields tell lies a crafted
// archive would.
struct ZipEntry {
  std::string Name;
  platform::Bytes Data;
  bool Deflate = false;
  std::optional<std::uint32_t> DeclaredSize{};  // instead of the data's real size
  std::optional<std::uint32_t> LocalOffset{};   // where the central directory says it is
};

// A zip archive of the entries, built by hand (no zip64, no extras) so tests control
// every field.
inline platform::Bytes MakeZip(const std::vector<ZipEntry>& entries) {
  platform::Bytes out, directory;
  auto put16 = [](platform::Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto put32 = [&](platform::Bytes& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
  };
  for (const auto& e : entries) {
    platform::Bytes stored = e.Data;
    if (e.Deflate) {
      libdeflate_compressor* c = libdeflate_alloc_compressor(6);
      stored.resize(libdeflate_deflate_compress_bound(c, e.Data.size()));
      stored.resize(libdeflate_deflate_compress(c, e.Data.data(), e.Data.size(), stored.data(),
                                                stored.size()));
      libdeflate_free_compressor(c);
    }
    auto crc = static_cast<std::uint32_t>(libdeflate_crc32(0, e.Data.data(), e.Data.size()));
    auto size = e.DeclaredSize.value_or(static_cast<std::uint32_t>(e.Data.size()));
    auto offset = static_cast<std::uint32_t>(out.size());
    auto header = [&](platform::Bytes& b) {
      put16(b, 20);                 // version needed
      put16(b, 0);                  // flags
      put16(b, e.Deflate ? 8 : 0);  // method
      put16(b, 0);                  // time
      put16(b, 0x21);               // date: 1980-01-01
      put32(b, crc);
      put32(b, static_cast<std::uint32_t>(stored.size()));
      put32(b, size);
      put16(b, static_cast<std::uint32_t>(e.Name.size()));
      put16(b, 0);  // extra length
    };
    put32(out, 0x04034b50);
    header(out);
    out.insert(out.end(), e.Name.begin(), e.Name.end());
    out.insert(out.end(), stored.begin(), stored.end());

    put32(directory, 0x02014b50);
    put16(directory, 20);  // version made by
    header(directory);
    put16(directory, 0);  // comment length
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, e.LocalOffset.value_or(offset));
    directory.insert(directory.end(), e.Name.begin(), e.Name.end());
  }
  auto directoryAt = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directoryAt);
  put16(out, 0);
  return out;
}

inline platform::Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return platform::Bytes(std::istreambuf_iterator<char>(in), {});
}

inline platform::Bytes TextBytes(const std::string& text) {
  return platform::Bytes(text.begin(), text.end());
}

}  // namespace tinfold::testsupport
