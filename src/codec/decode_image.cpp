/*
 * Picks the PNG or JPEG decoder from the sniffed format and returns its result unchanged, errors
 * included; data of neither format fails here.
 */
#include "codec/decode_image.hpp"

#include "codec/jpeg_decoder.hpp"
#include "codec/png_decoder.hpp"

namespace tinfold::codec {

Result<imageutil::RgbImage> DecodeImage(std::span<const std::uint8_t> data, RowOrder order) {
  switch (SniffImageFormat(data)) {
    case ImageFormat::Png:
      return DecodePng(data, order);
    case ImageFormat::Jpeg:
      return DecodeJpeg(data, order);
    case ImageFormat::Unknown:
      break;
  }
  return Fail("not a PNG or JPEG image");
}

}  // namespace tinfold::codec
