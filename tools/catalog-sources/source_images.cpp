/*
 * Builds the catalogue's source images in memory as tightly packed RGB, three bytes a pixel.
 * ComposeGlyphs lays emoji bitmaps over a flat background, and CropAndShrink averages a part of a
 * photo down to one pixel per cell. Both are pure functions with no shared state.
 */
#include "source_images.hpp"

#include <algorithm>

namespace tinfold::catalogsources {

imageutil::RgbImage ComposeGlyphs(std::span<const codec::RgbaImage> glyphs, Rgb background,
                                  int canvasWidth, int canvasHeight) {
  imageutil::RgbImage out{canvasWidth, canvasHeight, {}};
  out.Pixels.resize(static_cast<std::size_t>(canvasWidth) * canvasHeight * 3);
  for (std::size_t i = 0; i < out.Pixels.size(); i += 3) {
    std::copy(background.begin(), background.end(), out.Pixels.begin() + static_cast<long>(i));
  }
  int totalWidth = 0;
  for (const auto& g : glyphs) totalWidth += g.Width;
  // The group of glyphs is centred as a whole; each glyph is then centred vertically by its own
  // height.
  int left = (canvasWidth - totalWidth) / 2;
  for (const auto& g : glyphs) {
    const int top = (canvasHeight - g.Height) / 2;
    for (int y = 0; y < g.Height; ++y) {
      for (int x = 0; x < g.Width; ++x) {
        const int cx = left + x, cy = top + y;
        // Parts of a glyph that hang over a canvas smaller than the group are cut off instead of
        // written outside the buffer.
        if (cx < 0 || cy < 0 || cx >= canvasWidth || cy >= canvasHeight) continue;
        const std::uint8_t* p = &g.Pixels[(static_cast<std::size_t>(y) * g.Width + x) * 4];
        if (p[3] < 128) continue;
        std::copy(p, p + 3, &out.Pixels[(static_cast<std::size_t>(cy) * canvasWidth + cx) * 3]);
      }
    }
    left += g.Width;
  }
  return out;
}

imageutil::RgbImage CropAndShrink(const imageutil::RgbImage& photo, int x, int y, int width,
                                  int height, int targetWidth, int targetHeight) {
  imageutil::RgbImage out{targetWidth, targetHeight, {}};
  out.Pixels.resize(static_cast<std::size_t>(targetWidth) * targetHeight * 3);
  for (int ty = 0; ty < targetHeight; ++ty) {
    // Source rows [y0, y1) of this target row; at least one row.
    const int y0 = y + ty * height / targetHeight;
    // Neighbouring ranges share their bounds, so shrinking counts each row once: 512 rows to 200
    // gives [0, 2), [2, 5), [5, 7). The minimum of one row matters when the target is larger than
    // the source.
    const int y1 = std::max(y0 + 1, y + (ty + 1) * height / targetHeight);
    for (int tx = 0; tx < targetWidth; ++tx) {
      const int x0 = x + tx * width / targetWidth;
      const int x1 = std::max(x0 + 1, x + (tx + 1) * width / targetWidth);
      long sum[3] = {0, 0, 0};
      long count = 0;
      for (int sy = y0; sy < y1 && sy < photo.Height; ++sy) {
        for (int sx = x0; sx < x1 && sx < photo.Width; ++sx) {
          const std::uint8_t* p =
              &photo.Pixels[(static_cast<std::size_t>(sy) * photo.Width + sx) * 3];
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
          ++count;
        }
      }
      std::uint8_t* q = &out.Pixels[(static_cast<std::size_t>(ty) * targetWidth + tx) * 3];
      for (int c = 0; c < 3; ++c) {
        // Adding half the count rounds to nearest: a sum of 11 over 4 pixels gives 13 / 4 = 3. A
        // cell that lies wholly outside the photo becomes black.
        q[c] = static_cast<std::uint8_t>(count > 0 ? (sum[c] + count / 2) / count : 0);
      }
    }
  }
  return out;
}

}  // namespace tinfold::catalogsources
