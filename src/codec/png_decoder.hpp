#pragma once

#include <cstdint>
#include <span>

#include "codec/image_format.hpp"
#include "import/imageutil/rgb_image.hpp"
#include "platform/result.hpp"

namespace tinfold::codec {

// Decodes any PNG (palette, grey, 16-bit, interlaced) to 8-bit RGB, dropping alpha.
// The colour values are taken as stored: no gamma or background is applied.
Result<imageutil::RgbImage> DecodePng(std::span<const std::uint8_t> data,
                                      RowOrder order = RowOrder::BottomUp);

// The same with four bytes a pixel; images without alpha come out opaque.
Result<RgbaImage> DecodePngRgba(std::span<const std::uint8_t> data,
                                RowOrder order = RowOrder::BottomUp);

}  // namespace tinfold::codec
