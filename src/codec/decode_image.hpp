#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "codec/image_format.hpp"
#include "imageutil/rgb_image.hpp"
#include "platform/result.hpp"

namespace tinfold::codec {

// Decodes a PNG or JPEG (told apart by their first bytes) to 8-bit RGB, alpha dropped.
// `damage` says what a JPEG scan damaged past its header gives (a PNG that does not
// decode whole is always an error).
Result<imageutil::RgbImage> DecodeImage(std::span<const std::uint8_t> data,
                                        RowOrder order = RowOrder::BottomUp,
                                        ScanDamage damage = ScanDamage::Tolerate);

// The pixel size from the header alone (PNG IHDR, JPEG frame header), for refusing an
// image before it is decoded.
Result<std::pair<int, int>> ReadImageSize(std::span<const std::uint8_t> data);

}  // namespace tinfold::codec
