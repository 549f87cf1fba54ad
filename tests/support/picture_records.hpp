/*
 * Builds small, predictable pictures and packs them into the binary container in memory, so tests
 * need no asset files.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "picture/binary_writer.hpp"
#include "picture/paint_data.hpp"

namespace tinfold::testsupport {

// A picture of w × h cells whose index is (x + y) mod colours.
inline picture::PaintData MakePicture(int w, int h, int colours = 3) {
  picture::PaintData p;
  p.Width = w;
  p.Height = h;
  for (int i = 0; i < colours; ++i) {
    // Colour 2 is (100, 140, 190). Blue passes 255 from the fifth colour on and wraps, 290
    // becoming 34.
    p.Palette.push_back(picture::ToColor(picture::ByteColor{
        static_cast<std::uint8_t>(40 * i + 20), static_cast<std::uint8_t>(200 - 30 * i),
        static_cast<std::uint8_t>(90 + 50 * i)}));
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p.Indexs.push_back(static_cast<std::uint8_t>((x + y) % colours));
  }
  return p;
}

inline platform::Bytes RecordBytes(const picture::PaintData& p) {
  return *p.ToBytes();
}

// The container: count, offsets, records.
inline platform::Bytes ContainerBytes(const std::vector<picture::PaintData>& pictures) {
  picture::BinaryWriter writer;
  writer.WriteInt32(static_cast<std::int32_t>(pictures.size()));
  // Offsets count from the start of the container, so the first record follows the count and the
  // table: with three pictures, at 4 + 24 = 28.
  std::int64_t offset = 4 + 8 * static_cast<std::int64_t>(pictures.size());
  std::vector<platform::Bytes> records;
  for (const auto& p : pictures) {
    records.push_back(RecordBytes(p));
    writer.WriteInt64(offset);
    offset += static_cast<std::int64_t>(records.back().size());
  }
  for (const auto& r : records) writer.WriteBytes(r);
  return writer.TakeBytes();
}

}  // namespace tinfold::testsupport
