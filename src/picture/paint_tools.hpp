#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <vector>

#include "picture/int2.hpp"
#include "picture/paint_data.hpp"
#include "picture/paint_history.hpp"

namespace tinfold::picture {

// Every painting operation on one PaintData's marks. The PaintData must have its
// Process attached before any operation that reads or marks cells; it is looked
// up on every call, so attaching a new one later is fine.
//
// Operations that take a pixel and test it skip cells outside the picture; Fill,
// PicIx and the ones that take a cell id expect a cell inside.
class PaintTools {
 public:
  explicit PaintTools(PaintData& paintData) : paintData(paintData) {}

  // Kept beside PaintData's own, for callers that reach the reader through the tools.
  static platform::Task<Result<PaintData>> FromBinaryReaderAsync(BinaryReader& reader,
                                                                 platform::TaskRunner& runner) {
    return PaintData::FromBinaryReaderAsync(reader, runner);
  }

  PaintData& Data() const { return paintData; }

  // Every cell the operations newly mark from now on goes into `history`'s open
  // action (null: none); the caller ends the action.
  void RecordInto(PaintHistory* into) { history = into; }

  int PixelToId(Int2 pixel) const { return pixel.Y * paintData.Width + pixel.X; }
  int PicIx(Int2 pixel) const { return PicIx(PixelToId(pixel)); }
  int PicIx(int id) const { return paintData.Indexs[static_cast<std::size_t>(id)]; }
  bool Painted(int id) const { return (*paintData.Process)[static_cast<std::size_t>(id)] != 0; }
  // True exactly when the pixel is INSIDE the picture. The name is historical and
  // says the opposite; every caller relies on the inside meaning.
  bool IsInvalid(Int2 pixel) const {
    return pixel.X >= 0 && pixel.X < paintData.Width && pixel.Y >= 0 && pixel.Y < paintData.Height;
  }
  bool CanPaint(Int2 pixel) const { return IsInvalid(pixel) && !Painted(PixelToId(pixel)); }

  // Marks the cell when its index is colorIx (true also when it was painted already).
  bool Paint(int id, int colorIx);
  bool Paint(Int2 pixel, int colorIx);
  // Marks an inside cell whatever its colour and state.
  void Paint(Int2 pixel);
  bool AutoPaint(Int2 pixel);

  // Scanline fill of the start cell's 4-connected region of its colour; painted
  // cells are walls. The start must be inside.
  void Fill(Int2 pixel);
  // Marks the (2 step + 1)² square round the pixel, cut to the picture.
  void Area(Int2 pixel, int step);
  // Marks the `count` open cells nearest in spiral order (at least the first visited).
  void SpreadPaint(Int2 pixel, int count);
  void ColorFill(int colorIx);

  std::optional<Int2> FindEmptyPixel(Int2 pixel) const;
  std::optional<Int2> FindEmptyPixelByColorIx(int colorIx) const;

 private:
  std::uint8_t* Marks() const {
    assert(paintData.Process.has_value() && "attach Process before painting");
    return paintData.Process->data();
  }

  void MarkCell(std::uint8_t* marks, std::int32_t id) {
    if (history && marks[id] == 0) history->AddCell(id);
    marks[id] = 255;
  }

  PaintData& paintData;
  PaintHistory* history = nullptr;
  // Fill's FIFO queue of cell ids; kept so repeated fills do not allocate.
  std::vector<std::int32_t> fillQueue;
};

}  // namespace tinfold::picture
