/*
 * Turns a finished picture into an RGB image for sharing. Make calls Render and doubles the result
 * when it is small; Render sizes the cells with CellPixels and blends one shape mask, built once,
 * into each of them. Nothing is kept between calls, and an unusable picture comes back as a failed
 * Result before any pixel is allocated.
 */
#include "finished/share_image.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "imageutil/texture_ext.hpp"

namespace tinfold::finished {

int ShareImage::CellPixels(int width, int height) {
  int side = std::max(width, height);
  // An empty picture gets 1, so the division never sees zero. For 300 x 200 cells, 2048 / 300
  // gives 6 and an image of 1800 x 1200; past 2048 cells the quotient is 0 and is raised to 1.
  if (side <= 0) return 1;
  return std::max(1, MaxSide / side);
}

Result<imageutil::RgbImage> ShareImage::Render(const ViewData& view,
                                               std::span<const picture::PaletteColor> colors,
                                               ShapeKind shape) {
  if (view.Width <= 0 || view.Height <= 0) return Fail("nothing to share: an empty picture");
  // The loops below index Indexs by cell with no bounds check, so the count has to match first.
  if (static_cast<std::int64_t>(view.Indexs.size()) != view.CellCount()) {
    return Fail("picture with " + std::to_string(view.Indexs.size()) + " indices for " +
                std::to_string(view.Width) + " x " + std::to_string(view.Height) + " cells");
  }
  const int k = CellPixels(view.Width, view.Height);
  const auto mask = ShapeMask(shape, k);

  // Every cell colour against every mask value would be a table per colour; the
  // blend is cheap enough per pixel, with the colours as bytes once.
  std::vector<picture::ByteColor> bytes(256, picture::ByteColor{0, 0, 0});
  for (std::size_t i = 0; i < colors.size() && i < bytes.size(); ++i) {
    bytes[i] = picture::ToByteColor(colors[i]);
  }
  // Adding 127 rounds to the nearest value: c = 200 over 255 with m = 90 gives 60202 / 255 = 236,
  // where plain truncation would give 235.
  auto blend = [](std::uint8_t c, std::uint8_t bg, unsigned m) {
    return static_cast<std::uint8_t>((c * m + bg * (255 - m) + 127) / 255);
  };

  imageutil::RgbImage image;
  image.Width = view.Width * k;
  image.Height = view.Height * k;
  image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height * 3);
  const auto rowBytes = static_cast<std::size_t>(image.Width) * 3;
  for (int cy = 0; cy < view.Height; ++cy) {
    for (int cx = 0; cx < view.Width; ++cx) {
      const auto c = bytes[view.Indexs[static_cast<std::size_t>(cy) * view.Width + cx]];
      for (int py = 0; py < k; ++py) {
        // With k = 2 and 3 cells across, rowBytes is 18, so the first row of cell (1, 1) starts at
        // byte 2 * 18 + 1 * 2 * 3 = 42.
        auto* out = image.Pixels.data() + (static_cast<std::size_t>(cy) * k + py) * rowBytes +
                    static_cast<std::size_t>(cx) * k * 3;
        const auto* m = mask.data() + static_cast<std::size_t>(py) * k;
        for (int px = 0; px < k; ++px, out += 3) {
          out[0] = blend(c.R, Background.R, m[px]);
          out[1] = blend(c.G, Background.G, m[px]);
          out[2] = blend(c.B, Background.B, m[px]);
        }
      }
    }
  }
  return image;
}

Result<imageutil::RgbImage> ShareImage::Make(const ViewData& view,
                                             std::span<const picture::PaletteColor> colors,
                                             ShapeKind shape) {
  auto image = Render(view, colors, shape);
  if (!image) return image;
  // A picture of 1500 x 200 cells has k = 1 and a short side under the limit, so it becomes 3000 x
  // 400.
  if (CellPixels(view.Width, view.Height) == 1 &&
      (image->Width <= SmallSide || image->Height <= SmallSide)) {
    const int width = image->Width * 2, height = image->Height * 2;
    return imageutil::TextureExt::Scale(std::move(*image), width, height);
  }
  return image;
}

}  // namespace tinfold::finished
