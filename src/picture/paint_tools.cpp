#include "picture/paint_tools.hpp"

#include <algorithm>

#include "picture/spiral_walk.hpp"

namespace tinfold::picture {

namespace {

constexpr std::uint8_t Mark = 255;

// Seeds are rare (one per stretch of the neighbouring rows), so their push stays
// out of the runs' loop.
[[gnu::noinline]] void PushSeed(std::vector<std::int32_t>& queue, std::int32_t id) {
  queue.push_back(id);
}

// The span rule: one seed per contiguous stretch of fillable cells met. Forced
// inline: as a call it costs more than the whole rest of the run.
[[gnu::always_inline]] inline void Span(const std::uint8_t* idx, const std::uint8_t* marks,
                                        std::uint8_t c, bool& flag, std::int32_t neighbour,
                                        std::vector<std::int32_t>& queue) {
  const bool open = idx[neighbour] == c && marks[neighbour] == 0;
  if (open && !flag) [[unlikely]]
    PushSeed(queue, neighbour);
  flag = open;
}

// One row's leftward and rightward runs of Fill; returns the first and the last cell
// of the row's marked stretch. HasUp / HasDown say whether the
// rows y + 1 / y - 1 exist, so the runs carry no bounds test per cell. Everything
// is passed by value: the byte stores to `marks` may alias any memory, and values
// held in registers are the ones the compiler need not reload after each store.
template <bool HasUp, bool HasDown>
std::pair<std::int32_t, std::int32_t> FillRuns(const std::uint8_t* idx, std::uint8_t* marks,
                                               std::uint8_t c, std::int32_t width, std::int32_t id,
                                               std::int32_t rowStart, std::int32_t rowEnd, bool up,
                                               bool down, std::vector<std::int32_t>& queue) {
  // Leftward run on copies of the flags; the rightward run starts from the originals.
  bool upLeft = up;
  bool downLeft = down;
  std::int32_t left = id - 1;
  for (; left >= rowStart && idx[left] == c && marks[left] == 0; --left) {
    marks[left] = Mark;
    if constexpr (HasUp) Span(idx, marks, c, upLeft, left + width, queue);
    if constexpr (HasDown) Span(idx, marks, c, downLeft, left - width, queue);
  }
  std::int32_t right = id + 1;
  for (; right < rowEnd && idx[right] == c && marks[right] == 0; ++right) {
    marks[right] = Mark;
    if constexpr (HasUp) Span(idx, marks, c, up, right + width, queue);
    if constexpr (HasDown) Span(idx, marks, c, down, right - width, queue);
  }
  return {left + 1, right - 1};
}

}  // namespace

bool PaintTools::Paint(int id, int colorIx) {
  if (PicIx(id) != colorIx) return false;
  MarkCell(Marks(), id);
  return true;
}

bool PaintTools::Paint(Int2 pixel, int colorIx) {
  if (!IsInvalid(pixel)) return false;
  return Paint(PixelToId(pixel), colorIx);
}

void PaintTools::Paint(Int2 pixel) {
  if (IsInvalid(pixel)) MarkCell(Marks(), PixelToId(pixel));
}

bool PaintTools::AutoPaint(Int2 pixel) {
  if (!CanPaint(pixel)) return false;
  const std::int32_t id = PixelToId(pixel);
  Marks()[id] = Mark;
  if (history) history->AddCell(id);
  return true;
}

void PaintTools::Fill(Int2 pixel) {
  const std::int32_t width = paintData.Width;
  const std::int32_t height = paintData.Height;
  const std::uint8_t* idx = paintData.Indexs.data();
  std::uint8_t* marks = Marks();
  const std::int32_t start = PixelToId(pixel);
  const std::uint8_t c = idx[start];
  auto fillable = [=](std::int32_t i) { return idx[i] == c && marks[i] == 0; };

  fillQueue.clear();
  fillQueue.push_back(start);
  for (std::size_t head = 0; head < fillQueue.size(); ++head) {
    const std::int32_t id = fillQueue[head];
    if (!fillable(id)) continue;
    const std::int32_t y = id / width;
    const std::int32_t rowStart = y * width;
    const std::int32_t rowEnd = rowStart + width;
    marks[id] = Mark;
    const bool hasUp = y + 1 < height;
    const bool hasDown = y >= 1;
    // Row y + 1 first, then y - 1: the queue order depends on it.
    bool up = false;
    if (hasUp && fillable(id + width)) {
      fillQueue.push_back(id + width);
      up = true;
    }
    bool down = false;
    if (hasDown && fillable(id - width)) {
      fillQueue.push_back(id - width);
      down = true;
    }
    std::pair<std::int32_t, std::int32_t> run;
    if (hasUp && hasDown) {
      run = FillRuns<true, true>(idx, marks, c, width, id, rowStart, rowEnd, up, down, fillQueue);
    } else if (hasUp) {
      run = FillRuns<true, false>(idx, marks, c, width, id, rowStart, rowEnd, up, down, fillQueue);
    } else if (hasDown) {
      run = FillRuns<false, true>(idx, marks, c, width, id, rowStart, rowEnd, up, down, fillQueue);
    } else {
      run = FillRuns<false, false>(idx, marks, c, width, id, rowStart, rowEnd, up, down, fillQueue);
    }
    // Every cell of the stretch was open: one run per row stretch, not per cell.
    if (history) history->AddRun(run.first, run.second - run.first + 1);
  }
}

void PaintTools::Area(Int2 pixel, int step) {
  if (step < 0) return;
  // The square cut to the picture: the same cells Paint((x + i, y + j)) would mark.
  const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{pixel.X} - step, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{pixel.X} + step, paintData.Width - 1);
  const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{pixel.Y} - step, 0);
  const std::int64_t y1 =
      std::min<std::int64_t>(std::int64_t{pixel.Y} + step, paintData.Height - 1);
  std::uint8_t* marks = Marks();
  // Rows outer: every cell ends marked whatever the order, and a recorded row is one run.
  for (std::int64_t y = y0; y <= y1; ++y) {
    for (std::int64_t x = x0; x <= x1; ++x)
      MarkCell(marks, static_cast<std::int32_t>(y * paintData.Width + x));
  }
}

void PaintTools::SpreadPaint(Int2 pixel, int count) {
  int success = 0;
  SpiralWalk(paintData.Width, paintData.Height, pixel, [&](Int2 cell) {
    if (AutoPaint(cell)) ++success;
    return success >= count;
  });
}

void PaintTools::ColorFill(int colorIx) {
  const std::uint8_t* idx = paintData.Indexs.data();
  std::uint8_t* marks = Marks();
  const auto cells = static_cast<std::size_t>(paintData.CellCount());
  for (std::size_t i = 0; i < cells; ++i) {
    if (idx[i] == colorIx) MarkCell(marks, static_cast<std::int32_t>(i));
  }
}

std::optional<Int2> PaintTools::FindEmptyPixel(Int2 pixel) const {
  std::optional<Int2> found;
  SpiralWalk(paintData.Width, paintData.Height, pixel, [&](Int2 cell) {
    if (!CanPaint(cell)) return false;
    found = cell;
    return true;
  });
  return found;
}

std::optional<Int2> PaintTools::FindEmptyPixelByColorIx(int colorIx) const {
  const std::uint8_t* idx = paintData.Indexs.data();
  const std::uint8_t* marks = Marks();
  const auto cells = static_cast<std::size_t>(paintData.CellCount());
  for (std::size_t i = 0; i < cells; ++i) {
    if (idx[i] == colorIx && marks[i] != Mark) {
      const auto id = static_cast<int>(i);
      return Int2{id % paintData.Width, id / paintData.Width};
    }
  }
  return std::nullopt;
}

}  // namespace tinfold::picture
