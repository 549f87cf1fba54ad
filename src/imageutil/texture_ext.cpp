/*
 * Turns, resizes and crops RGB images packed three bytes a pixel, keeping no state between calls.
 * An operation with work to do fills a separate zeroed buffer and leaves its source as it was.
 * Thumbnails take two steps: CutFor picks the covering size and the corner of the cut, then
 * CutInto copies or resamples just that block. The rvalue overloads move their input out when
 * nothing has to change and otherwise hand over to the const ones.
 */
#include "imageutil/texture_ext.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "imageutil/bilinear.hpp"
#include "imageutil/image_util.hpp"

namespace tinfold::imageutil {

namespace {

// A side of zero or less counts as no pixels, which callers use as their test for an unusable
// size. The sides are widened before multiplying, so the product is not computed in int.
std::size_t PixelCount(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// resize zero-fills, so pixels that are not written later stay black. The given sides are kept
// even when they are not positive; the buffer is then empty.
RgbImage Blank(int width, int height) {
  RgbImage out;
  out.Width = width;
  out.Height = height;
  out.Pixels.resize(PixelCount(width, height) * 3);
  return out;
}

// Nearest integer, halves to the even neighbour (the default rounding mode).
int RoundEven(float v) {
  return static_cast<int>(std::nearbyint(v));
}

// The pixel loops index by width and height without further checks, so they rely on this test.
// Surplus bytes are accepted and ignored.
bool IsValid(const RgbImage& image) {
  return image.Width > 0 && image.Height > 0 &&
         image.Pixels.size() >= PixelCount(image.Width, image.Height) * 3;
}

}  // namespace

RgbImage TextureExt::Convert(std::span<const std::uint8_t> pixels, int width, int height,
                             int channels) {
  const std::size_t n = PixelCount(width, height);
  // The channel range is tested first, so a negative count is not cast to a huge size. With a side
  // of zero or less n is 0, and a valid channel count then gives a pixelless image that keeps the
  // given sides.
  if (channels < 1 || channels > 4 || pixels.size() < n * static_cast<std::size_t>(channels)) {
    return {};
  }
  RgbImage out = Blank(width, height);
  const std::size_t step = static_cast<std::size_t>(channels);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* s = pixels.data() + i * step;
    std::uint8_t* d = out.Pixels.data() + i * 3;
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
  // An invalid image also comes back unchanged, since the loop below could read past its buffer.
  if ((rotate != 90 && rotate != 180 && rotate != 270) || !IsValid(image)) return image;
  const int w = image.Width;
  const int h = image.Height;
  RgbImage out = rotate == 180 ? Blank(w, h) : Blank(h, w);
  const std::uint8_t* src = image.Pixels.data();
  std::uint8_t* dst = out.Pixels.data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Destination of the source pixel (x, y); rows count from the bottom.
      int dx = 0, dy = 0;
      // For a 3 × 2 image turned by 90, the bottom-left pixel (0, 0) goes to (0, 2), the top-left
      // of the 2 × 3 result. Turned by 270 it goes to (1, 0), the bottom-right.
      if (rotate == 90) {
        dx = y;
        dy = w - 1 - x;
      } else if (rotate == 180) {
        dx = w - 1 - x;
        dy = h - 1 - y;
      } else {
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
  // Equal sizes are settled before the validity test, so such an image is returned whatever its
  // buffer holds.
  if (image.Width == width && image.Height == height) return image;
  if (!IsValid(image) || PixelCount(width, height) == 0) return Blank(0, 0);
  RgbImage out = Blank(width, height);
  // Taking 1 off the source side keeps the right-hand neighbour inside. From 4 to 8 columns the
  // ratio is 3 / 8 = 0.375, so the last column samples 7 × 0.375 = 2.625, between columns 2 and 3.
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

namespace {

// Where a thumbnail is cut from the image scaled to cover it.
struct Cut {
  int ScaledW = 0, ScaledH = 0;
  int X0 = 0, Y0 = 0;
};

// Places the cut in scaled coordinates. For a 400 × 200 image and a 100 × 100 cut the scale is
// max(0.25, 0.5) = 0.5, giving 200 × 100. A pivotX of 300 puts the left edge at 150 − 50 = 100; a
// pivotX of 380 would give 140 and is pulled back to 200 − 100 = 100. The image must be valid, as
// its sides are divisors.
Cut CutFor(const RgbImage& image, int width, int height, int pivotX, int pivotY) {
  const int w = image.Width;
  const int h = image.Height;
  const float d = std::max(static_cast<float>(width) / static_cast<float>(w),
                           static_cast<float>(height) / static_cast<float>(h));
  Cut cut;
  cut.ScaledW = RoundEven(d * static_cast<float>(w));
  cut.ScaledH = RoundEven(d * static_cast<float>(h));
  int x0 = RoundEven(d * static_cast<float>(pivotX) - static_cast<float>(width) * 0.5f);
  int y0 = RoundEven(d * static_cast<float>(pivotY) - static_cast<float>(height) * 0.5f);
  x0 = std::max(x0, 0);
  if (cut.ScaledW < width + x0) x0 = cut.ScaledW - width;
  y0 = std::max(y0, 0);
  if (cut.ScaledH < height + y0) y0 = cut.ScaledH - height;
  // Only reachable if the cover size rounded below the cut; keeps every read inside.
  cut.X0 = std::max(x0, 0);
  cut.Y0 = std::max(y0, 0);
  return cut;
}

// Fills `out` (width × height pixels of `channels` bytes, already sized) from the image
// with the cut: copied where the scaled size is the image's own, resampled otherwise.
void CutInto(const RgbImage& image, int width, int height, const Cut& cut, int channels,
             std::uint8_t* out) {
  const int w = image.Width;
  const int h = image.Height;
  PixelGrid grid = PixelGrid::Rows(image.Pixels.data(), w, h);
  grid.Channels = channels;
  if (cut.ScaledW == w && cut.ScaledH == h) {
    // Scale would return the image itself: cut without resampling.
    const int columns = std::min(width, w - cut.X0);
    // Both limits stop at the image's edge, so a cut larger than what remains leaves the rest of
    // `out` as the caller filled it.
    for (int i = 0; i < std::min(height, h - cut.Y0); ++i) {
      const std::uint8_t* s = grid.Origin + (cut.Y0 + i) * grid.YStep + cut.X0 * grid.XStep;
      std::uint8_t* d = out + static_cast<std::size_t>(i) * width * channels;
      for (int j = 0; j < columns; ++j) {
        // The source advances by 3 bytes whatever `channels` is, so with one channel just the red
        // byte is taken.
        for (int ch = 0; ch < channels; ++ch) d[j * channels + ch] = s[j * 3 + ch];
      }
    }
    return;
  }
  // Each output pixel of the bilinear rule depends only on its own position, so only the
  // block that is cut is computed.
  const float xr = static_cast<float>(w - 1) / static_cast<float>(cut.ScaledW);
  // Dividing by the scaled size, not the cut's, makes the block match the same area of a full
  // Scale. With 400 columns scaled to 200 the ratio is 399 / 200 = 1.995, so a cut starting at
  // column 100 begins at source column 199.5.
  const float yr = static_cast<float>(h - 1) / static_cast<float>(cut.ScaledH);
  BilinearBlock(grid, xr, yr, cut.X0, cut.Y0, width, height, out);
}

}  // namespace

RgbImage TextureExt::Thumbnail(const RgbImage& image, int width, int height, int pivotX,
                               int pivotY) {
  if (image.Width == width && image.Height == height) return image;
  if (!IsValid(image) || PixelCount(width, height) == 0) return Blank(0, 0);
  RgbImage out = Blank(width, height);
  CutInto(image, width, height, CutFor(image, width, height, pivotX, pivotY), 3, out.Pixels.data());
  return out;
}

void TextureExt::GreyThumbnail(const RgbImage& image, int width, int height, int pivotX, int pivotY,
                               std::vector<std::uint8_t>& out) {
  // Validity is tested before the equal-size case, unlike in Thumbnail, because that case reads
  // the pixels here instead of handing the image back.
  if (!IsValid(image) || PixelCount(width, height) == 0) {
    out.clear();
    return;
  }
  // Pixels the cut leaves out (only where the cover rounded below the size) stay black,
  // as in Thumbnail.
  out.assign(PixelCount(width, height), 0);
  if (image.Width == width && image.Height == height) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = image.Pixels[i * 3];
    return;
  }
  CutInto(image, width, height, CutFor(image, width, height, pivotX, pivotY), 1, out.data());
}

RgbImage TextureExt::Thumbnail(RgbImage&& image, int width, int height, int pivotX, int pivotY) {
  if (image.Width == width && image.Height == height) return std::move(image);
  return Thumbnail(static_cast<const RgbImage&>(image), width, height, pivotX, pivotY);
}

ColorMap TextureExt::PaletteIx(const RgbImage& image) {
  return ImageUtil::PaletteIx(image.Pixels);
}

}  // namespace tinfold::imageutil
