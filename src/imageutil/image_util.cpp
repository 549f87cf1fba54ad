#include "imageutil/image_util.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

#include "imageutil/nearest_color.hpp"
#include "imageutil/octree_palette.hpp"

namespace tinfold::imageutil {

namespace {

std::size_t PixelBytes(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}

PackedColor PixelAt(const std::uint8_t* p) {
  return PackColor(p[0], p[1], p[2]);
}

void SetPixel(std::uint8_t* p, PackedColor c) {
  p[0] = static_cast<std::uint8_t>(RedOf(c));
  p[1] = static_cast<std::uint8_t>(GreenOf(c));
  p[2] = static_cast<std::uint8_t>(BlueOf(c));
}

// The colour counts of the last quantizing call on this thread. A photo's colour map is a
// few megabytes, and fresh memory costs a page fault per 4 KB: reusing it saves more time
// than the look-ups take. The map of a very colourful buffer is not kept.
constexpr std::size_t MaxKeptColors = std::size_t{1} << 18;
thread_local ColorMap quantizeCounts;

// Without dithering every pixel of one colour gets the same palette entry, so each distinct
// colour is matched once. While the colours are counted, each pixel's three bytes hold the
// number of its colour's entry instead (below 2^24, as there are no more colours); the
// mapping then writes the entry's palette colour over it.
void CountAndMapToPalette(std::span<std::uint8_t> rgb, int colorLimit, ColorMap& counts) {
  const std::size_t pixels = rgb.size() / 3;
  // Photos have about one distinct colour in two to five pixels. Room for one in three spares
  // most of them the growing, each step of which copies the map into new memory, without
  // much memory going unused where colours are few.
  counts.Reserve(pixels / 3);
  constexpr std::size_t Ahead = 16;
  std::uint8_t* p = rgb.data();
  for (std::size_t i = 0; i < pixels; ++i, p += 3) {
    if (i + Ahead < pixels) counts.Prefetch(PixelAt(p + 3 * Ahead));
    const std::size_t e = counts.IndexOf(PixelAt(p));
    ++counts.ValueAt(e);
    SetPixel(p, static_cast<PackedColor>(e));
  }
  const std::vector<PackedColor> palette = OctreePalette(counts.Entries(), colorLimit);
  const auto entries = counts.Entries();
  if (palette.empty()) {
    // Nothing to map to: every pixel gets its own colour back.
    for (std::size_t e = 0; e < entries.size(); ++e) counts.ValueAt(e) = entries[e].Color;
  } else {
    NearestColor nearest(palette);
    for (std::size_t e = 0; e < entries.size(); ++e) {
      counts.ValueAt(e) = palette[static_cast<std::size_t>(nearest.Find(entries[e].Color))];
    }
  }
  p = rgb.data();
  for (std::size_t i = 0; i < pixels; ++i, p += 3) {
    SetPixel(p, counts.ValueAt(static_cast<std::size_t>(PixelAt(p))));
  }
}

void Diffuse(std::uint8_t& target, float share) {
  // The old value plus the share, truncated toward zero, then clamped.
  const int v = static_cast<int>(static_cast<float>(target) + share);
  target = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Floyd–Steinberg error diffusion with per-step truncation. The additions change pixels
// ahead of the scan, so colours are matched as they come, each distinct one once.
void DitherToPalette(std::span<std::uint8_t> rgb, int width, int height,
                     const std::vector<PackedColor>& palette, std::size_t expectedColors) {
  NearestColor nearest(palette);
  ColorMap matched(expectedColors);  // colour → palette index + 1
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(width) * i + j) * 3;
      std::int32_t& index = matched[PixelAt(p)];
      if (index == 0) index = nearest.Find(PixelAt(p)) + 1;
      const PackedColor chosen = palette[static_cast<std::size_t>(index - 1)];
      const std::uint8_t next[3] = {static_cast<std::uint8_t>(RedOf(chosen)),
                                    static_cast<std::uint8_t>(GreenOf(chosen)),
                                    static_cast<std::uint8_t>(BlueOf(chosen))};
      const bool right = j + 1 < width;
      const bool below = i + 1 < height;
      for (int ch = 0; ch < 3; ++ch) {
        const float e = static_cast<float>(p[ch]) - static_cast<float>(next[ch]);
        p[ch] = next[ch];
        if (right) Diffuse(p[3 + ch], e * 7.0f * 0.0625f);
        if (below && j > 0) Diffuse(p[stride - 3 + ch], e * 3.0f * 0.0625f);
        if (below) Diffuse(p[stride + ch], e * 5.0f * 0.0625f);
        if (right && below) Diffuse(p[stride + 3 + ch], e * 0.0625f);
      }
    }
  }
}

}  // namespace

ColorMap ImageUtil::PaletteCount(std::span<const std::uint8_t> rgb) {
  ColorMap map;
  const std::size_t n = rgb.size() / 3;
  for (std::size_t i = 0; i < n; ++i) ++map[PixelAt(rgb.data() + i * 3)];
  return map;
}

ColorMap ImageUtil::PaletteIx(std::span<const std::uint8_t> rgb) {
  ColorMap map;
  const std::size_t n = rgb.size() / 3;
  for (std::size_t i = 0; i < n; ++i) {
    const PackedColor c = PixelAt(rgb.data() + i * 3);
    if (!map.Contains(c)) map[c] = static_cast<std::int32_t>(map.size());
  }
  return map;
}

int ImageUtil::ScaledSize(int size, float scale) {
  const float p = static_cast<float>(size) * scale;
  if (!(p >= 0.0f)) return 0;  // negative or NaN
  if (p >= static_cast<float>(INT_MAX)) return INT_MAX;
  return static_cast<int>(std::floor(p));
}

std::vector<std::uint8_t> ImageUtil::Scale(std::span<const std::uint8_t> rgb, int width, int height,
                                           float scale) {
  const int w = ScaledSize(width, scale);
  const int h = ScaledSize(height, scale);
  const std::size_t bytes = PixelBytes(w, h);
  if (bytes == 0 || rgb.size() < PixelBytes(width, height)) return {};
  const float xr = static_cast<float>(width - 1) / static_cast<float>(w);
  const float yr = static_cast<float>(height - 1) / static_cast<float>(h);
  std::vector<std::uint8_t> out(bytes);
  BilinearBlock(rgb.data(), width, height, xr, yr, 0, 0, w, h, out.data());
  return out;
}

RgbImage ImageUtil::Scale(const RgbImage& image, float scale) {
  RgbImage out;
  out.Pixels = Scale(image.Pixels, image.Width, image.Height, scale);
  if (!out.Pixels.empty()) {
    out.Width = ScaledSize(image.Width, scale);
    out.Height = ScaledSize(image.Height, scale);
  }
  return out;
}

RgbImage ImageUtil::Scale(const PixelGrid& grid, float scale) {
  const int w = ScaledSize(grid.Width, scale);
  const int h = ScaledSize(grid.Height, scale);
  const std::size_t bytes = PixelBytes(w, h);
  if (bytes == 0 || grid.Width <= 0 || grid.Height <= 0 || !grid.Origin) return {};
  RgbImage out{w, h, std::vector<std::uint8_t>(bytes)};
  const float xr = static_cast<float>(grid.Width - 1) / static_cast<float>(w);
  const float yr = static_cast<float>(grid.Height - 1) / static_cast<float>(h);
  BilinearBlock(grid, xr, yr, 0, 0, w, h, out.Pixels.data());
  return out;
}

void ImageUtil::ColorQuantizer(std::span<std::uint8_t> rgb, int width, int height, int colorLimit,
                               bool isDithering) {
  const std::size_t bytes = PixelBytes(width, height);
  if (bytes == 0 || rgb.size() < bytes) return;
  rgb = rgb.first(bytes);

  ColorMap& counts = quantizeCounts;
  counts.Clear();
  if (isDithering) {
    const std::size_t pixels = bytes / 3;
    for (std::size_t p = 0; p < pixels; ++p) ++counts[PixelAt(rgb.data() + p * 3)];
    const std::vector<PackedColor> palette = OctreePalette(counts.Entries(), colorLimit);
    // An empty palette (colour limit 0) leaves nothing to map to.
    if (!palette.empty()) DitherToPalette(rgb, width, height, palette, counts.size() * 2);
  } else {
    CountAndMapToPalette(rgb, colorLimit, counts);
  }
  if (counts.size() > MaxKeptColors) counts = ColorMap();
}

}  // namespace tinfold::imageutil
