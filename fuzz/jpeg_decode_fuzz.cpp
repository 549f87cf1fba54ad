// JPEG decoding of any bytes, damage tolerated and refused, and the EXIF orientation.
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
    if (!info || info->Width != full->Width || info->Height != full->Height) std::abort();
  }
  // What decodes whole also decodes when damage is tolerated, to the same pixels.
  auto whole = DecodeJpeg(bytes, RowOrder::BottomUp, ScanDamage::Refuse);
  if (whole && (!full || whole->Pixels != full->Pixels)) std::abort();
  int orientation = ReadExifOrientation(bytes);
  int rotation = RotationForOrientation(orientation);
  if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270) std::abort();
  return 0;
}
