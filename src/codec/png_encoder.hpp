#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "codec/image_format.hpp"
#include "imageutil/rgb_image.hpp"
#include "platform/result.hpp"

namespace tinfold::codec {

struct PngEncodeOptions {
  RowOrder Order = RowOrder::BottomUp;
  // libdeflate level, 1 (fastest) to 12, or 0 to choose from a sample of rows: level 1
  // where string matches save much (the game's thumbnails), 5 where they barely pay
  // (photos), none where literals alone are smaller (grain).
  int CompressionLevel = 0;
};

// Writes an 8-bit grey (1 channel), RGB (3 channels) or RGBA (4 channels) PNG with one
// IDAT chunk. Rows are
// filtered either each with the filter of the smallest sum of absolute differences or all
// with Sub, whichever compresses a sample of rows better; the stream is libdeflate's, or
// literals only when that is smaller (noisy photos).
Result<std::vector<std::uint8_t>> EncodePng(std::span<const std::uint8_t> pixels, int width,
                                            int height, int channels,
                                            const PngEncodeOptions& options = {});

Result<std::vector<std::uint8_t>> EncodePng(const imageutil::RgbImage& image,
                                            const PngEncodeOptions& options = {});
Result<std::vector<std::uint8_t>> EncodePng(const RgbaImage& image,
                                            const PngEncodeOptions& options = {});

}  // namespace tinfold::codec
