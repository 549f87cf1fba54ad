// PNG decoding of any bytes: an image whose buffer fits its size, which our encoder
// writes and the decoder reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "codec/decode_image.hpp"
#include "codec/png_decoder.hpp"
#include "codec/png_encoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tinfold::codec;
  std::span<const std::uint8_t> bytes(data, size);
  auto rgb = DecodePng(bytes);
  if (rgb) {
    if (rgb->Pixels.size() != std::size_t(rgb->Width) * rgb->Height * 3) std::abort();
    // Round trips are kept to small images, so each run stays quick.
    if (rgb->Pixels.size() <= (1u << 16)) {
      auto png = EncodePng(*rgb);
      if (!png) std::abort();
      auto back = DecodePng(*png);
      if (!back || back->Pixels != rgb->Pixels) std::abort();
    }
  }
  auto rgba = DecodePngRgba(bytes, RowOrder::TopDown);
  if (rgba && rgba->Pixels.size() != std::size_t(rgba->Width) * rgba->Height * 4) std::abort();
  if (rgb.has_value() != rgba.has_value()) std::abort();
  (void)DecodeImage(bytes);
  return 0;
}
