#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "picture/binary_reader.hpp"
#include "picture/binary_writer.hpp"
#include "picture/color.hpp"
#include "picture/int2.hpp"
#include "platform/result.hpp"
#include "platform/tasks.hpp"

namespace tinfold::picture {

// The largest picture the game takes: 4096 cells a side. Its 16.7 million cells keep
// every count in int32 (a save record's "Size") and its arrays in tens of megabytes.
// Records, catalogue entries and import entries that claim more are refused before
// anything is allocated for them.
inline constexpr std::int64_t MaxPictureSide = 4096;

// Fails, naming the size, unless 0 <= width, height <= MaxPictureSide.
Result<void> CheckPictureSize(std::int64_t width, std::int64_t height);

// One paintable picture. Cell (x, y) sits at y * Width + x of both arrays; row 0
// is the bottom row when drawn. Process holds 0 (open) or 255 (painted) per cell
// and is not part of the record: it is attached after loading.
struct PaintData {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<PaletteColor> Palette;
  std::vector<std::uint8_t> Indexs;
  std::optional<std::vector<std::uint8_t>> Process;

  Int2 Size() const { return Int2{Width, Height}; }
  // Width × Height, never negative.
  std::int64_t CellCount() const;

  // Reads one picture record at the reader's position, awaited:
  // `auto data = co_await PaintData::FromBinaryReaderAsync(reader, tasks);`. When the task
  // starts, the header and the compressed bytes are read on the caller's thread and the
  // reader is left just behind the record; the decompression of a private copy runs on a
  // worker, and the task ends on a later turn of the main queue, also for errors.
  static platform::Task<Result<PaintData>> FromBinaryReaderAsync(BinaryReader& reader,
                                                                 platform::TaskRunner& runner);
  // The same read, all on the calling thread (tools, the start-up pipeline). On any
  // failure the reader stays where it was.
  static Result<PaintData> FromBinaryReader(BinaryReader& reader);

  // The picture record: N, N × RGB, Width, Height, L, L bytes of one LZ4 block.
  // Fails on a picture that breaks the record's limits (palette above 255, wrong
  // index count, a size outside 0..MaxPictureSide).
  Result<void> WriteTo(BinaryWriter& writer) const;
  Result<std::vector<std::uint8_t>> ToBytes() const;
};

}  // namespace tinfold::picture
