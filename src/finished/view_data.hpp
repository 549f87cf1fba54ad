#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "picture/binary_reader.hpp"
#include "picture/color.hpp"
#include "picture/int2.hpp"
#include "picture/paint_data.hpp"
#include "platform/result.hpp"
#include "platform/tasks.hpp"

namespace tinfold::finished {

// A finished picture as the win, completed and shape screens read it: the picture
// record without paint marks. Made by the reader, then only read; the screen that
// loaded it owns it.
struct ViewData {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<picture::PaletteColor> Palette;
  std::vector<std::uint8_t> Indexs;  // cell (x, y) at y * Width + x, row 0 at the bottom

  picture::Int2 Size() const { return picture::Int2{Width, Height}; }
  std::int64_t CellCount() const { return static_cast<std::int64_t>(Width) * Height; }
  bool operator==(const ViewData&) const = default;

  static ViewData FromPaintData(picture::PaintData&& data);

  // One picture record at the reader's position, read as PaintData reads it: the header
  // here, the decompression on a worker, the end on the main thread (errors too).
  static platform::Task<Result<ViewData>> FromBinaryReaderAsync(picture::BinaryReader& reader,
                                                                platform::TaskRunner& runner);
};

}  // namespace tinfold::finished
