#include "imageutil/bilinear.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace tinfold::imageutil {

namespace {

// Sample position along one axis: the near and far source index (the far one clamped to
// the edge, where its weight is 0) and the fraction towards the far one.
struct Tap {
  int Near = 0;
  int Far = 0;
  float D = 0;
  float OneMinusD = 1;
};

Tap MakeTap(float ratio, int index, int size) {
  const float p = ratio * static_cast<float>(index);
  const int n = static_cast<int>(p);
  Tap t;
  t.D = p - static_cast<float>(n);
  t.OneMinusD = 1.0f - t.D;
  t.Near = std::clamp(n, 0, size - 1);
  t.Far = std::min(t.Near + 1, size - 1);
  return t;
}

// One source row read at the block's near and far columns, per output byte, as floats.
// Neighbouring output rows share source rows when shrinking, so a few are kept.
struct GatheredRow {
  int Row = -1;
  std::vector<float> AtNear, AtFar;
};

}  // namespace

PixelGrid PixelGrid::Rows(const std::uint8_t* rgb, int width, int height) {
  return {rgb, 3, std::ptrdiff_t{width} * 3, width, height, 3};
}

PixelGrid PixelGrid::Turned(const std::uint8_t* rgb, int width, int height, int rotate) {
  // Stored pixel (sx, sy) lies at (sy × width + sx) × 3; each turn names the stored pixel
  // that lands on upright (x, y).
  const std::ptrdiff_t w = width, h = height, row = w * 3;
  switch (rotate) {
    case 90:  // (x, y) ← (width − 1 − y, x)
      return {rgb + (w - 1) * 3, row, -3, height, width, 3};
    case 180:  // (x, y) ← (width − 1 − x, height − 1 − y)
      return {rgb + (h - 1) * row + (w - 1) * 3, -3, -row, width, height, 3};
    case 270:  // (x, y) ← (y, height − 1 − x)
      return {rgb + (h - 1) * row, -row, 3, height, width, 3};
    default:
      return Rows(rgb, width, height);
  }
}

void BilinearBlock(const PixelGrid& src, float xr, float yr, int x0, int y0, int blockWidth,
                   int blockHeight, std::uint8_t* out) {
  const int srcWidth = src.Width, srcHeight = src.Height;
  if (blockWidth <= 0 || blockHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return;
  // Per output byte of a row (column j, channel ch at 3j + ch): source offsets and weights.
  const int channels = src.Channels;
  const std::size_t rowBytes = static_cast<std::size_t>(blockWidth) * channels;
  std::vector<std::ptrdiff_t> nearOffset(rowBytes), farOffset(rowBytes);
  std::vector<float> dx(rowBytes), oneMinusDx(rowBytes);
  for (int j = 0; j < blockWidth; ++j) {
    const Tap t = MakeTap(xr, x0 + j, srcWidth);
    for (int ch = 0; ch < channels; ++ch) {
      const std::size_t k = static_cast<std::size_t>(j) * channels + ch;
      nearOffset[k] = t.Near * src.XStep + ch;
      farOffset[k] = t.Far * src.XStep + ch;
      dx[k] = t.D;
      oneMinusDx[k] = t.OneMinusD;
    }
  }

  std::array<GatheredRow, 3> rows;
  for (GatheredRow& r : rows) {
    r.AtNear.resize(rowBytes);
    r.AtFar.resize(rowBytes);
  }
  // The gathered row `y`, read into a slot that holds neither `y` nor `keep`.
  auto gather = [&](int y, int keep) -> const GatheredRow& {
    for (const GatheredRow& r : rows) {
      if (r.Row == y) return r;
    }
    GatheredRow& slot = rows[0].Row != keep ? rows[0] : rows[1].Row != keep ? rows[1] : rows[2];
    const std::uint8_t* line = src.Origin + y * src.YStep;
    for (std::size_t k = 0; k < rowBytes; ++k) {
      slot.AtNear[k] = static_cast<float>(line[nearOffset[k]]);
      slot.AtFar[k] = static_cast<float>(line[farOffset[k]]);
    }
    slot.Row = y;
    return slot;
  };

  for (int i = 0; i < blockHeight; ++i) {
    const Tap row = MakeTap(yr, y0 + i, srcHeight);
    const GatheredRow& nearRow = gather(row.Near, row.Far);
    const GatheredRow& farRow = gather(row.Far, row.Near);
    const float* a = nearRow.AtNear.data();
    const float* b = nearRow.AtFar.data();
    const float* c = farRow.AtNear.data();
    const float* d = farRow.AtFar.data();
    const float dy = row.D;
    const float ody = row.OneMinusD;
    std::uint8_t* o = out + static_cast<std::size_t>(i) * rowBytes;
    for (std::size_t k = 0; k < rowBytes; ++k) {
      // A·(1−dx)·(1−dy) + B·dx·(1−dy) + C·dy·(1−dx) + D·(dx·dy): the order of the products
      // and sums is part of the result.
      const float v = a[k] * oneMinusDx[k] * ody + b[k] * dx[k] * ody + c[k] * dy * oneMinusDx[k] +
                      d[k] * (dx[k] * dy);
      o[k] = static_cast<std::uint8_t>(std::min(static_cast<int>(v), 255));
    }
  }
}

}  // namespace tinfold::imageutil
