// JPEG decoding of any bytes, at full size and scaled, and the EXIF orientation.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "codec/exif_orientation.hpp"
#include "codec/jpeg_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tinfold::codec;
  std::span<const std::uint8_t> bytes(data, size);
  auto info = ReadJpegInfo(bytes);
  auto full = DecodeJpeg(bytes);
  if (full) {
    if (full->Pixels.size() != std::size_t(full->Width) * full->Height * 3) std::abort();
    // Whatever decodes in full must also have a readable header of the same size. The reverse is
    // not asked: a good header before broken image data passes.
    if (!info || info->Width != full->Width || info->Height != full->Height) std::abort();
  }
  if (info) {
    // A failed scaled decode is accepted, but a result may not be larger than the header's size,
    // even for a picture under 64 × 64.
    auto scaled = DecodeJpegAtLeast(bytes, 64, 64, RowOrder::TopDown);
    if (scaled && (scaled->Width > info->Width || scaled->Height > info->Height)) std::abort();
  }
  int orientation = ReadExifOrientation(bytes);
  int rotation = RotationForOrientation(orientation);
  if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270) std::abort();
  return 0;
}
