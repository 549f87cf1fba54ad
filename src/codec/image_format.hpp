#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tinfold::codec {

// Order of the rows in a pixel buffer. The game's buffers run from the bottom row of
// the image upward (row 0 is the bottom row); files store the top row first.
enum class RowOrder { BottomUp, TopDown };

// Like imageutil::RgbImage, with four bytes (R, G, B, A) per pixel.
struct RgbaImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;

  bool operator==(const RgbaImage&) const = default;
};

enum class ImageFormat { Unknown, Png, Jpeg };

// What a decoder does with image data that is damaged past its header.
enum class ScanDamage {
  Tolerate,  // decode what is there
  Refuse,    // fail unless the image decodes whole
};

// The format named by the first bytes of a file (the PNG signature or a JPEG SOI marker).
ImageFormat SniffImageFormat(std::span<const std::uint8_t> data);

// Upper bound for decoded images, so a forged header cannot ask for gigabytes.
inline constexpr std::uint64_t MaxDecodedPixels = std::uint64_t{1} << 27;

}  // namespace tinfold::codec
