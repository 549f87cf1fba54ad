/*
 * Reads the size and pixels of JPEG data through TurboJPEG. Both public functions open a
 * decompressor of their own and pass it to ReadHeader; DecodeJpeg then checks the pixel limit,
 * allocates the buffer and decompresses into it. The handle is freed on every return path, so no
 * decoder state is shared between calls.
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
    // The message belongs to the handle, so it is copied into a string while the handle is still
    // open.
    return Fail(std::string("JPEG: ") + tjGetErrorStr2(handle));
  }
  if (width <= 0 || height <= 0) return Fail("JPEG: the image has no pixels");
  return JpegInfo{width, height};
}

}  // namespace

Result<JpegInfo> ReadJpegInfo(std::span<const std::uint8_t> data) {
  auto handle = OpenDecompressor();
  if (!handle) return std::unexpected(handle.error());
  return ReadHeader(handle->get(), data);
}

Result<imageutil::RgbImage> DecodeJpeg(std::span<const std::uint8_t> data, RowOrder order,
                                       ScanDamage damage) {
  auto handle = OpenDecompressor();
  if (!handle) return std::unexpected(handle.error());
  auto info = ReadHeader(handle->get(), data);
  if (!info) return std::unexpected(info.error());
  imageutil::RgbImage image;
  image.Width = info->Width;
  image.Height = info->Height;
  // Multiplied in 64 bits, since two int sides can overflow an int. The limit of 2^27 pixels keeps
  // the buffer below at 402,653,184 bytes or less.
  if (std::uint64_t(image.Width) * std::uint64_t(image.Height) > MaxDecodedPixels) {
    return Fail("JPEG: the image is too large");
  }
  try {
    image.Pixels.resize(std::size_t(image.Width) * image.Height * 3);
  } catch (const std::bad_alloc&) {
    return Fail("JPEG: out of memory");
  }
  int flags = order == RowOrder::BottomUp ? TJFLAG_BOTTOMUP : 0;
  // The pitch of 0 means rows packed without padding, Width * 3 bytes each, which matches the
  // buffer's size.
  if (tjDecompress2(handle->get(), data.data(), static_cast<unsigned long>(data.size()),
                    image.Pixels.data(), image.Width, 0, image.Height, TJPF_RGB, flags) != 0) {
    // The library warns (and fills the rest grey) for a scan that ends early or holds
    // corrupt data; anything else stopped the decoding.
    const bool warning = tjGetErrorCode(handle->get()) == TJERR_WARNING;
    // A warning leaves usable pixels in the buffer, so with Tolerate control falls through and
    // returns the image; a fatal error fails under either setting.
    if (!warning || damage == ScanDamage::Refuse) {
      return Fail(std::string("JPEG: ") + tjGetErrorStr2(handle->get()));
    }
  }
  return image;
}

}  // namespace tinfold::codec
