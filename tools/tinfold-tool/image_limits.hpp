#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "args.hpp"
#include "codec/image_format.hpp"
#include "codec/jpeg_decoder.hpp"

namespace tinfold::tool {

// The most pixels an image the tool reads or writes may have (4096 x 4096). Working
// on such an image takes a few hundred megabytes; a larger one, which a PNG of a few
// kilobytes can claim, is refused before it is decoded or made.
inline constexpr std::uint64_t MaxImagePixels = std::uint64_t{1} << 24;
inline constexpr const char* ImageLimitText = "16,777,216 pixels (4096 x 4096)";

inline void CheckPixelCount(double width, double height, const std::string& what) {
  if (width * height > static_cast<double>(MaxImagePixels)) {
    throw ToolError(what + " would have " + std::to_string(static_cast<long long>(width)) + " x " +
                    std::to_string(static_cast<long long>(height)) +
                    " pixels, more than the limit of " + ImageLimitText);
  }
}

// Refuses a PNG or JPEG whose header claims more than MaxImagePixels. Other bytes are
// left to the decoder to refuse.
inline void CheckImagePixels(std::span<const std::uint8_t> bytes, const std::string& path) {
  switch (codec::SniffImageFormat(bytes)) {
    case codec::ImageFormat::Png: {
      // The first chunk of every PNG is IHDR: width and height, big-endian.
      if (bytes.size() < 24) return;
      auto be32 = [&](std::size_t at) {
        return double((std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                      (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3]);
      };
      CheckPixelCount(be32(16), be32(20), "'" + path + "'");
      return;
    }
    case codec::ImageFormat::Jpeg:
      if (auto info = codec::ReadJpegInfo(bytes)) {
        CheckPixelCount(info->Width, info->Height, "'" + path + "'");
      }
      return;
    case codec::ImageFormat::Unknown:
      return;
  }
}

}  // namespace tinfold::tool
