#pragma once

#include <cstdint>
#include <span>

#include "codec/image_format.hpp"
#include "import/imageutil/rgb_image.hpp"
#include "platform/result.hpp"

namespace tinfold::codec {

struct JpegInfo {
  int Width = 0;
  int Height = 0;
};

// A decoding scale num / denom, one that the decoder supports.
struct ScaleFactor {
  int Num = 1;
  int Denom = 1;
  bool operator==(const ScaleFactor&) const = default;
};

// The size and nothing else: cheap, reads only the headers.
Result<JpegInfo> ReadJpegInfo(std::span<const std::uint8_t> data);

// The smallest supported reduction (at most 1/1) that keeps the decoded image at least
// minWidth × minHeight; 1/1 when even the full size is smaller than that.
ScaleFactor ChooseJpegScale(int width, int height, int minWidth, int minHeight);

// Decodes to 8-bit RGB at full size. A damaged scan (data ending early, for one) decodes
// as far as it goes, as photo viewers do; a broken header is an error.
Result<imageutil::RgbImage> DecodeJpeg(std::span<const std::uint8_t> data,
                                       RowOrder order = RowOrder::BottomUp);

// Decodes at the scale of ChooseJpegScale: a large photo costs a fraction of the work
// when only a smaller image is needed.
Result<imageutil::RgbImage> DecodeJpegAtLeast(std::span<const std::uint8_t> data, int minWidth,
                                              int minHeight, RowOrder order = RowOrder::BottomUp);

}  // namespace tinfold::codec
