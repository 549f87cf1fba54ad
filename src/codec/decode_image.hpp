#pragma once

#include <cstdint>
#include <span>

#include "codec/image_format.hpp"
#include "import/imageutil/rgb_image.hpp"
#include "platform/result.hpp"

namespace tinfold::codec {

// Decodes a PNG or JPEG (told apart by their first bytes) to 8-bit RGB, alpha dropped.
Result<imageutil::RgbImage> DecodeImage(std::span<const std::uint8_t> data,
                                        RowOrder order = RowOrder::BottomUp);

}  // namespace tinfold::codec
