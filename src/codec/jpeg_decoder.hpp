#pragma once

#include <cstdint>
#include <span>

#include "codec/image_format.hpp"
#include "imageutil/rgb_image.hpp"
#include "platform/result.hpp"

namespace tinfold::codec {

struct JpegInfo {
  int Width = 0;
  int Height = 0;
};

// The size and nothing else: cheap, reads only the headers.
Result<JpegInfo> ReadJpegInfo(std::span<const std::uint8_t> data);

// Decodes to 8-bit RGB at full size; a broken header is an error. A damaged scan (data
// ending early, corrupt data) decodes as far as it goes with `Tolerate`, as photo viewers
// do, and is an error with `Refuse`, where a half-grey picture would be kept for good.
Result<imageutil::RgbImage> DecodeJpeg(std::span<const std::uint8_t> data,
                                       RowOrder order = RowOrder::BottomUp,
                                       ScanDamage damage = ScanDamage::Tolerate);

}  // namespace tinfold::codec
