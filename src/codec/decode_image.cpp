/*
 * Picks the PNG or JPEG decoder by the leading bytes of the data, for decoding and for reading the
 * size alone. PNG sizes are read here straight from the header bytes, while JPEG sizes come from
 * ReadJpegInfo. Data of neither format fails with the same message from both functions.
 */
#include "codec/decode_image.hpp"

#include "codec/jpeg_decoder.hpp"
#include "codec/png_decoder.hpp"

namespace tinfold::codec {

Result<imageutil::RgbImage> DecodeImage(std::span<const std::uint8_t> data, RowOrder order,
                                        ScanDamage damage) {
  switch (SniffImageFormat(data)) {
    case ImageFormat::Png:
      return DecodePng(data, order);
    case ImageFormat::Jpeg:
      return DecodeJpeg(data, order, damage);
    case ImageFormat::Unknown:
      break;
  }
  return Fail("not a PNG or JPEG image");
}

Result<std::pair<int, int>> ReadImageSize(std::span<const std::uint8_t> data) {
  switch (SniffImageFormat(data)) {
    case ImageFormat::Png: {
      // The signature, then the IHDR chunk: length, type, width and height big-endian.
      if (data.size() < 24 || data[12] != 'I' || data[13] != 'H' || data[14] != 'D' ||
          data[15] != 'R') {
        return Fail("PNG: no image header");
      }
      // The check for 24 bytes above keeps these reads in bounds: be32(20) ends at data[23]. Bytes
      // 00 00 02 80 give 640.
      auto be32 = [&](std::size_t at) {
        return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
               std::uint32_t{data[at + 2]} << 8 | data[at + 3];
      };
      const std::uint32_t width = be32(16), height = be32(20);
      // The format allows at most 2^31 - 1 a side.
      if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        return Fail("PNG: the image header gives no valid size");
      }
      // The limit above also makes both casts to int lossless.
      return std::pair{static_cast<int>(width), static_cast<int>(height)};
    }
    case ImageFormat::Jpeg: {
      auto info = ReadJpegInfo(data);
      if (!info) return std::unexpected(info.error());
      return std::pair{info->Width, info->Height};
    }
    case ImageFormat::Unknown:
      break;
  }
  return Fail("not a PNG or JPEG image");
}

}  // namespace tinfold::codec
