/*
 * Recognises PNG and JPEG data by comparing its leading bytes, leaving the rest unchecked; too
 * short or unfamiliar input yields Unknown.
 */
#include "codec/image_format.hpp"

#include <algorithm>
#include <array>

namespace tinfold::codec {

ImageFormat SniffImageFormat(std::span<const std::uint8_t> data) {
  static constexpr std::array<std::uint8_t, 8> PngSignature{0x89, 'P',  'N',  'G',
                                                            '\r', '\n', 0x1A, '\n'};
  // The size test comes first because std::equal reads eight bytes.
  if (data.size() >= PngSignature.size() &&
      std::equal(PngSignature.begin(), PngSignature.end(), data.begin())) {
    return ImageFormat::Png;
  }
  if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    return ImageFormat::Jpeg;
  }
  return ImageFormat::Unknown;
}

}  // namespace tinfold::codec
