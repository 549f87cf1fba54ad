/*
 * Turns raw pixel bytes into three-byte RGB images and rotates, resizes or crops them. Changed
 * images are built in a fresh buffer from Blank, while the overloads taking an rvalue hand the
 * input back by move when the angle or size asks for no change and otherwise defer to the const
 * overload. Input that fails the checks raises no error: Convert, Scale and Thumbnail give an
 * image without pixels, and Rotate gives back what it got. Scale and Thumbnail share one bilinear
 * routine.
 */
#include "import/imageutil/texture_ext.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "import/imageutil/bilinear.hpp"
#include "import/imageutil/image_util.hpp"

namespace tinfold::imageutil {

namespace {

// Widening before the product keeps large sizes from overflowing int; a side of zero or below
// counts as no pixels.
std::size_t PixelCount(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

RgbImage Blank(int width, int height) {
  RgbImage out;
  out.Width = width;
  out.Height = height;
  // The resize zero-fills, so a pixel that is not written later stays black.
  out.Pixels.resize(PixelCount(width, height) * 3);
  return out;
}

// Nearest integer, halves to the even neighbour (the default rounding mode).
int RoundEven(float v) {
  return static_cast<int>(std::nearbyint(v));
}

// The buffer may be longer than the size needs but not shorter, which lets the loops below index
// it without further checks.
bool IsValid(const RgbImage& image) {
  return image.Width > 0 && image.Height > 0 &&
         image.Pixels.size() >= PixelCount(image.Width, image.Height) * 3;
}

}  // namespace

RgbImage TextureExt::Convert(std::span<const std::uint8_t> pixels, int width, int height,
                             int channels) {
  const std::size_t n = PixelCount(width, height);
  if (channels < 1 || channels > 4 || pixels.size() < n * static_cast<std::size_t>(channels)) {
    return {};
  }
  RgbImage out = Blank(width, height);
  const std::size_t step = static_cast<std::size_t>(channels);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* s = pixels.data() + i * step;
    std::uint8_t* d = out.Pixels.data() + i * 3;
    // A fourth channel is dropped, and so is the second of a two-channel source.
    if (channels >= 3) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    } else {
      d[0] = d[1] = d[2] = s[0];  // grey
    }
  }
  return out;
}

RgbImage TextureExt::Rotate(const RgbImage& image, int rotate) {
  if ((rotate != 90 && rotate != 180 && rotate != 270) || !IsValid(image)) return image;
  const int w = image.Width;
  const int h = image.Height;
  // Quarter turns swap the sides, so a target row is then h pixels long; the write below therefore
  // steps by out.Width, not w.
  RgbImage out = rotate == 180 ? Blank(w, h) : Blank(h, w);
  const std::uint8_t* src = image.Pixels.data();
  std::uint8_t* dst = out.Pixels.data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Destination of the source pixel (x, y); rows count from the bottom.
      int dx = 0, dy = 0;
      if (rotate == 90) {
        // In a 3 × 2 image the bottom-left pixel (0, 0) goes to (0, 2), the top-left of the 2 × 3
        // result: a clockwise quarter turn.
        dx = y;
        dy = w - 1 - x;
      } else if (rotate == 180) {
        dx = w - 1 - x;
        dy = h - 1 - y;
      } else {
        // Here (0, 0) of the same 3 × 2 image goes to (1, 0), the bottom-right: a
        // counter-clockwise quarter turn.
        dx = h - 1 - y;
        dy = x;
      }
      const std::uint8_t* s = src + (static_cast<std::size_t>(y) * w + x) * 3;
      std::uint8_t* d = dst + (static_cast<std::size_t>(dy) * out.Width + dx) * 3;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
  return out;
}

RgbImage TextureExt::Rotate(RgbImage&& image, int rotate) {
  if (rotate != 90 && rotate != 180 && rotate != 270) return std::move(image);
  return Rotate(static_cast<const RgbImage&>(image), rotate);
}

RgbImage TextureExt::Scale(const RgbImage& image, int width, int height) {
  if (image.Width == width && image.Height == height) return image;
  if (!IsValid(image) || PixelCount(width, height) == 0) return Blank(0, 0);
  RgbImage out = Blank(width, height);
  // Using Width - 1 keeps positions short of the last source column: from 5 to 8 columns the ratio
  // is 0.5, and column 7 maps to 3.5, below 4.
  const float xr = static_cast<float>(image.Width - 1) / static_cast<float>(width);
  const float yr = static_cast<float>(image.Height - 1) / static_cast<float>(height);
  BilinearBlock(image.Pixels.data(), image.Width, image.Height, xr, yr, 0, 0, width, height,
                out.Pixels.data());
  return out;
}

RgbImage TextureExt::Scale(RgbImage&& image, int width, int height) {
  if (image.Width == width && image.Height == height) return std::move(image);
  return Scale(static_cast<const RgbImage&>(image), width, height);
}

RgbImage TextureExt::Thumbnail(const RgbImage& image, int width, int height, int pivotX,
                               int pivotY) {
  if (image.Width == width && image.Height == height) return image;
  if (!IsValid(image) || PixelCount(width, height) == 0) return Blank(0, 0);
  const int w = image.Width;
  const int h = image.Height;
  // The larger ratio makes the scaled image cover the cut on both axes: 200 × 100 cut to 50 × 50
  // gives max(0.25, 0.5) = 0.5, so 100 × 50.
  const float d = std::max(static_cast<float>(width) / static_cast<float>(w),
                           static_cast<float>(height) / static_cast<float>(h));
  const int scaledW = RoundEven(d * static_cast<float>(w));
  const int scaledH = RoundEven(d * static_cast<float>(h));
  // The pivot is in source pixels and becomes the centre of the cut where the edges allow it. In
  // the 200 × 100 case, pivot x 150 gives 75 - 25 = 50.
  int x0 = RoundEven(d * static_cast<float>(pivotX) - static_cast<float>(width) * 0.5f);
  int y0 = RoundEven(d * static_cast<float>(pivotY) - static_cast<float>(height) * 0.5f);
  x0 = std::max(x0, 0);
  // Pivot x 190 would start at 70 and end at 120, past the scaled width of 100, so the cut moves
  // back to 50.
  if (scaledW < width + x0) x0 = scaledW - width;
  y0 = std::max(y0, 0);
  if (scaledH < height + y0) y0 = scaledH - height;
  // Only reachable if the cover size rounded below the cut; keeps every read inside.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);

  RgbImage out = Blank(width, height);
  if (scaledW == w && scaledH == h) {
    // Scale would return the image itself: cut without resampling.
    const std::size_t rowBytes = static_cast<std::size_t>(std::min(width, w - x0)) * 3;
    for (int i = 0; i < std::min(height, h - y0); ++i) {
      const std::uint8_t* s = image.Pixels.data() + (static_cast<std::size_t>(y0 + i) * w + x0) * 3;
      std::copy_n(s, rowBytes, out.Pixels.data() + static_cast<std::size_t>(i) * width * 3);
    }
    return out;
  }
  // Each output pixel of the bilinear rule depends only on its own position, so only the
  // block that is cut is computed.
  const float xr = static_cast<float>(w - 1) / static_cast<float>(scaledW);
  // Both ratios use the whole scaled size, not the cut, so a pixel keeps the position it would
  // have in a full Scale to scaledW × scaledH.
  const float yr = static_cast<float>(h - 1) / static_cast<float>(scaledH);
  BilinearBlock(image.Pixels.data(), w, h, xr, yr, x0, y0, width, height, out.Pixels.data());
  return out;
}

RgbImage TextureExt::Thumbnail(RgbImage&& image, int width, int height, int pivotX, int pivotY) {
  if (image.Width == width && image.Height == height) return std::move(image);
  return Thumbnail(static_cast<const RgbImage&>(image), width, height, pivotX, pivotY);
}

ColorMap TextureExt::PaletteIx(const RgbImage& image) {
  // Only the bytes are passed on, so the image's width and height have no influence on the map.
  return ImageUtil::PaletteIx(image.Pixels);
}

}  // namespace tinfold::imageutil
