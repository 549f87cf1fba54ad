/*
 * Decodes JPEG data held in memory through TurboJPEG, at full size or at a reduced scale. Each
 * call that reads or decodes data opens its own decompressor, held by a unique_ptr so that every
 * early return destroys it. Both public decoders share Decode, which reads the header, settles the
 * scale, allocates the pixels and only then decompresses. Failures come back as error results.
 */
#include "codec/jpeg_decoder.hpp"

#include <turbojpeg.h>

#include <memory>
#include <new>
#include <string>

namespace tinfold::codec {
namespace {

struct HandleDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

Result<Handle> OpenDecompressor() {
  Handle handle(tjInitDecompress());
  if (!handle) return Fail("JPEG: cannot start the decoder");
  return handle;
}

Result<JpegInfo> ReadHeader(void* handle, std::span<const std::uint8_t> data) {
  if (data.empty()) return Fail("JPEG: no data");
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle, data.data(), static_cast<unsigned long>(data.size()), &width,
                          &height, &subsampling, &colorspace) != 0) {
    return Fail(std::string("JPEG: ") + tjGetErrorStr2(handle));
  }
  if (width <= 0 || height <= 0) return Fail("JPEG: the image has no pixels");
  return JpegInfo{width, height};
}

Result<imageutil::RgbImage> Decode(std::span<const std::uint8_t> data, int minWidth, int minHeight,
                                   bool fullSize, RowOrder order) {
  auto handle = OpenDecompressor();
  if (!handle) return std::unexpected(handle.error());
  auto info = ReadHeader(handle->get(), data);
  if (!info) return std::unexpected(info.error());
  ScaleFactor scale =
      fullSize ? ScaleFactor{} : ChooseJpegScale(info->Width, info->Height, minWidth, minHeight);
  tjscalingfactor factor{scale.Num, scale.Denom};
  imageutil::RgbImage image;
  // TJSCALED rounds up: 1001 pixels at 1/8 become 126. The buffer and the decompress call must
  // both use these sizes.
  image.Width = TJSCALED(info->Width, factor);
  image.Height = TJSCALED(info->Height, factor);
  // The limit applies to the scaled size, so a photo too large at full size can still pass when
  // reduced. The product is taken in 64 bits because it could overflow an int.
  if (std::uint64_t(image.Width) * std::uint64_t(image.Height) > MaxDecodedPixels) {
    return Fail("JPEG: the image is too large");
  }
  try {
    image.Pixels.resize(std::size_t(image.Width) * image.Height * 3);
  } catch (const std::bad_alloc&) {
    return Fail("JPEG: out of memory");
  }
  int flags = order == RowOrder::BottomUp ? TJFLAG_BOTTOMUP : 0;
  // Pitch 0 means rows packed without padding, matching the three bytes per pixel allocated above.
  // A warning is let through and keeps what was decoded; other errors discard the image.
  if (tjDecompress2(handle->get(), data.data(), static_cast<unsigned long>(data.size()),
                    image.Pixels.data(), image.Width, 0, image.Height, TJPF_RGB, flags) != 0 &&
      tjGetErrorCode(handle->get()) != TJERR_WARNING) {
    return Fail(std::string("JPEG: ") + tjGetErrorStr2(handle->get()));
  }
  return image;
}

}  // namespace

Result<JpegInfo> ReadJpegInfo(std::span<const std::uint8_t> data) {
  auto handle = OpenDecompressor();
  if (!handle) return std::unexpected(handle.error());
  return ReadHeader(handle->get(), data);
}

ScaleFactor ChooseJpegScale(int width, int height, int minWidth, int minHeight) {
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  ScaleFactor best;
  for (int i = 0; factors && i < count; ++i) {
    const tjscalingfactor& f = factors[i];
    // Only reductions; of those, the one with the fewest pixels that still fits.
    if (f.num > f.denom) continue;
    if (TJSCALED(width, f) < minWidth || TJSCALED(height, f) < minHeight) continue;
    // Cross-multiplying compares the fractions without division: 1/4 replaces 1/2 because 1 * 2 <
    // 1 * 4. If nothing fits or the list is null, best stays 1/1.
    if (f.num * best.Denom < best.Num * f.denom) best = ScaleFactor{f.num, f.denom};
  }
  return best;
}

Result<imageutil::RgbImage> DecodeJpeg(std::span<const std::uint8_t> data, RowOrder order) {
  return Decode(data, 0, 0, true, order);
}

Result<imageutil::RgbImage> DecodeJpegAtLeast(std::span<const std::uint8_t> data, int minWidth,
                                              int minHeight, RowOrder order) {
  return Decode(data, minWidth, minHeight, false, order);
}

}  // namespace tinfold::codec
