#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "codec/image_format.hpp"
#include "imageutil/rgb_image.hpp"
#include "platform/result.hpp"

namespace tinfold::codec {

// Decodes any PNG (palette, grey, 16-bit, interlaced) to 8-bit RGB, dropping alpha.
// The colour values are taken as stored: no gamma or background is applied.
Result<imageutil::RgbImage> DecodePng(std::span<const std::uint8_t> data,
                                      RowOrder order = RowOrder::BottomUp);

// The same with four bytes a pixel; images without alpha come out opaque.
Result<RgbaImage> DecodePngRgba(std::span<const std::uint8_t> data,
                                RowOrder order = RowOrder::BottomUp);

// The reading both try first, for the layout of photos and of the files the game writes:
// 8-bit RGB or RGBA, not interlaced, no transparency chunk. Fills `pixels` (`channels` 3 or
// 4 bytes a pixel) and the size and returns true, or returns false and leaves the file to
// libpng.
bool DecodePngDirect(std::span<const std::uint8_t> data, RowOrder order, int channels,
                     std::vector<std::uint8_t>& pixels, int& width, int& height);

}  // namespace tinfold::codec
