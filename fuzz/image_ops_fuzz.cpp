// The image operations on small images of any content and shape: results have the
// sizes they promise, and the quantizer keeps to its colour limit.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "imageutil/image_util.hpp"
#include "imageutil/texture_ext.hpp"

// The first ten bytes choose sizes, channels, pivot, colour limit, dither and scale; the rest are
// the pixels. A broken promise aborts, which the fuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tinfold::imageutil;
  if (size < 10) return 0;
  const int width = data[0] % 48 + 1, height = data[1] % 48 + 1;
  const int channels = data[2] % 5;
  const int outWidth = data[3] % 64 + 1, outHeight = data[4] % 64 + 1;
  // The signed byte doubled gives -256 to 254, so the pivot can lie far outside an image of at
  // most 48 × 48; byte 200 becomes -112.
  const int pivotX = static_cast<std::int8_t>(data[5]) * 2,
            pivotY = static_cast<std::int8_t>(data[6]) * 2;
  const int colors = data[7] % 40 + 1;
  const bool dither = data[8] & 1;
  // Runs from 0 to just under 4; byte 32 halves the image.
  const float scale = static_cast<float>(data[9]) / 64.0f;
  std::span<const std::uint8_t> pixels(data + 10, size - 10);

  RgbImage image = TextureExt::Convert(pixels, width, height, channels);
  // An empty result counts as a refusal of the input, not as a failure.
  if (image.Pixels.empty()) return 0;
  if (image.Width != width || image.Height != height ||
      image.Pixels.size() != std::size_t(width) * height * 3) {
    std::abort();
  }
  // Byte 2 also picked the channels, yet the remainders by 5 and by 4 still meet in every
  // combination: 7 gives 2 channels and 270 degrees. Only the total size is compared, as a quarter
  // turn swaps the sides.
  auto rotated = TextureExt::Rotate(image, (data[2] % 4) * 90);
  if (rotated.Pixels.size() != image.Pixels.size()) std::abort();
  auto scaled = TextureExt::Scale(image, outWidth, outHeight);
  if (scaled.Width != outWidth || scaled.Pixels.size() != std::size_t(outWidth) * outHeight * 3) {
    std::abort();
  }
  auto thumb = TextureExt::Thumbnail(image, outWidth, outHeight, pivotX, pivotY);
  if (thumb.Width != outWidth || thumb.Pixels.size() != std::size_t(outWidth) * outHeight * 3) {
    std::abort();
  }
  // The expected size is not worked out here; the result must only agree with its own width and
  // height.
  auto factor = ImageUtil::Scale(image, scale);
  if (factor.Pixels.size() != std::size_t(factor.Width) * factor.Height * 3) std::abort();
  // The quantizer changes its argument, so it gets a copy and the last call still sees the
  // unquantized image.
  RgbImage quantized = image;
  ImageUtil::ColorQuantizer(quantized, colors, dither);
  if (ImageUtil::PaletteCount(quantized.Pixels).size() > std::size_t(colors)) std::abort();
  (void)TextureExt::PaletteIx(image);
  return 0;
}
