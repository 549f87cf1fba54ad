/*
 * Builds an animation of a picture being painted, from its palette, cell indices and paint order.
 * MakeTimelapse picks a cell size, lays out one shared palette, draws a full grey frame, and then
 * adds cropped frames holding the cells painted since the previous one. The frames build on each
 * other, so they have to be shown in sequence without clearing.
 */
#include "picture/timelapse.hpp"

#include <algorithm>
#include <cmath>

namespace tinfold::picture {

std::uint8_t UnpaintedGrey(const PaletteColor& c) {
  // As the picture shader: mix(luminance, 1, 0.55).
  float luminance = 0.299f * c.R + 0.587f * c.G + 0.114f * c.B;
  // Black becomes 0.55 and white stays 1, so unpainted cells keep their contrast but only in the
  // light range.
  float grey = luminance * 0.45f + 0.55f;
  return ChannelToByte(grey);
}

Timelapse MakeTimelapse(std::int32_t width, std::int32_t height,
                        const std::vector<PaletteColor>& palette,
                        const std::vector<std::uint8_t>& indices,
                        const std::vector<std::uint32_t>& order, const TimelapseOptions& options) {
  Timelapse t;
  const std::size_t cells = std::size_t(width) * std::size_t(height);
  // Mismatched input gives a Timelapse with no frames and Transparent at -1.
  if (width <= 0 || height <= 0 || indices.size() != cells || order.size() != cells) return t;

  // Whole pixels a cell, as the shared picture; fewer for a picture that would make
  // frames of millions of pixels.
  int k = std::max(1, options.MaxSide / std::max(width, height));
  while (k > 1 && std::int64_t(k) * k * std::int64_t(cells) > options.MaxFramePixels) --k;
  // With the default limits, 100 × 50 cells start at 2048 / 100 = 20 pixels, or 2,000,000 a frame,
  // and shrink to 14, or 980,000.
  t.CellPixels = k;
  t.Width = width * k;
  t.Height = height * k;

  // Palette: the colours, then one entry per distinct grey, then the transparent index.
  // A picture of many colours shares greys by rounding them to fewer levels.
  const int colorCount = static_cast<int>(std::min<std::size_t>(palette.size(), 255));
  for (int i = 0; i < colorCount; ++i) {
    auto b = ToByteColor(palette[i]);
    t.Palette.push_back({b.R, b.G, b.B});
  }
  // One slot is held back for the transparent entry. 100 colours leave 155, so step is 410 / 155 =
  // 2 and a grey of 201 becomes 200.
  const int greyRoom = 256 - colorCount - 1;
  std::vector<std::uint8_t> greyIndex(colorCount);
  std::vector<int> slotOfLevel(256, -1);
  const int step = greyRoom >= 256 ? 1 : (256 + std::max(greyRoom, 1) - 1) / std::max(greyRoom, 1);
  for (int i = 0; i < colorCount; ++i) {
    int level = UnpaintedGrey(palette[i]) / step * step;
    if (slotOfLevel[level] < 0) {
      slotOfLevel[level] = static_cast<int>(t.Palette.size());
      auto g = static_cast<std::uint8_t>(level);
      t.Palette.push_back({g, g, g});
    }
    greyIndex[i] = static_cast<std::uint8_t>(slotOfLevel[level]);
  }
  t.Transparent = static_cast<int>(t.Palette.size());
  t.Palette.push_back({255, 255, 255});

  std::uint32_t painted = 0;
  for (auto o : order) painted += o != PaintHistory::NotPainted;
  // At least 2, because the loop below divides by steps - 1. The defaults give 80 steps of 10
  // centiseconds.
  const int steps =
      std::max(2, static_cast<int>(std::lround(options.Seconds * options.FramesPerSecond)));
  const int delay = static_cast<int>(std::lround(100.0 / options.FramesPerSecond));

  auto colorOf = [&](std::size_t cell) -> std::uint8_t {
    // Slots from colorCount on hold greys or the transparent entry, so such an index falls back to
    // colour 0.
    return indices[cell] < colorCount ? indices[cell] : 0;
  };
  // Cell (x, y) counts rows from the bottom; the image from the top.
  auto paintBlock = [&](TimelapseFrame& f, int x, int y, std::uint8_t value) {
    // The frame's own offset is subtracted, so the same code serves the full frame and the cropped
    // ones; the cell must lie inside the frame.
    int top = (height - 1 - y) * k - f.Y;
    int left = x * k - f.X;
    for (int dy = 0; dy < k; ++dy) {
      std::fill_n(&f.Pixels[std::size_t(top + dy) * f.Width + left], k, value);
    }
  };

  TimelapseFrame first{
      0, 0, t.Width, t.Height, std::vector<std::uint8_t>(std::size_t(t.Width) * t.Height), delay};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::size_t cell = std::size_t(y) * width + x;
      paintBlock(first, x, y, greyIndex[colorOf(cell)]);
    }
  }
  t.Frames.push_back(std::move(first));

  // Cells sorted by their place in the order, so each frame visits only its new cells.
  std::vector<std::uint32_t> byOrder(painted);
  for (std::size_t c = 0; c < cells; ++c) {
    if (order[c] != PaintHistory::NotPainted && order[c] < painted)
      byOrder[order[c]] = std::uint32_t(c);
  }
  std::uint32_t shown = 0;
  for (int s = 1; s < steps; ++s) {
    // For 100 painted cells and 80 steps, step 1 shows 1 cell, step 40 shows 51 and step 79 all
    // 100. The last step always reaches `painted`, so no rounding leaves cells out.
    auto until = static_cast<std::uint32_t>(std::llround(double(painted) * s / (steps - 1)));
    if (until <= shown) {
      t.Frames.back().DelayCentiseconds += delay;  // nothing new: hold the frame longer
      continue;
    }
    // Starts inside out so the first cell sets all four bounds; until > shown guarantees there is
    // one.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (std::uint32_t i = shown; i < until; ++i) {
      int x = static_cast<int>(byOrder[i] % std::uint32_t(width));
      int y = static_cast<int>(byOrder[i] / std::uint32_t(width));
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    TimelapseFrame f;
    f.X = minX * k;
    // The highest cell row gives the top edge, because image rows run the other way.
    f.Y = (height - 1 - maxY) * k;
    f.Width = (maxX - minX + 1) * k;
    f.Height = (maxY - minY + 1) * k;
    f.Pixels.assign(std::size_t(f.Width) * f.Height, static_cast<std::uint8_t>(t.Transparent));
    f.DelayCentiseconds = delay;
    for (std::uint32_t i = shown; i < until; ++i) {
      int x = static_cast<int>(byOrder[i] % std::uint32_t(width));
      int y = static_cast<int>(byOrder[i] / std::uint32_t(width));
      paintBlock(f, x, y, colorOf(byOrder[i]));
    }
    t.Frames.push_back(std::move(f));
    shown = until;
  }
  t.Frames.back().DelayCentiseconds += static_cast<int>(std::lround(options.HoldSeconds * 100));
  return t;
}

}  // namespace tinfold::picture
