#pragma once

#include <turbojpeg.h>

#include <cstdint>
#include <vector>

namespace tinfold::codec::testing {

// Four flat quadrants (red, green top; blue, white bottom) of width × height, top row
// first: flat colours survive JPEG almost exactly, so decoded pixels can be compared.
inline std::vector<std::uint8_t> QuadrantPixels(int width, int height) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool right = x >= width / 2, bottom = y >= height / 2;
      std::uint8_t px[3] = {0, 0, 0};
      if (!bottom && !right) px[0] = 255;
      if (!bottom && right) px[1] = 255;
      if (bottom && !right) px[2] = 255;
      if (bottom && right) px[0] = px[1] = px[2] = 255;
      rgb.insert(rgb.end(), px, px + 3);
    }
  }
  return rgb;
}

// A baseline JPEG (quality 95, no chroma subsampling) made by TurboJPEG's encoder.
inline std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& rgbTopDown, int width,
                                            int height) {
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  std::vector<std::uint8_t> out;
  if (tjCompress2(handle, rgbTopDown.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_444,
                  95, 0) == 0) {
    out.assign(jpeg, jpeg + size);
  }
  tjFree(jpeg);
  tjDestroy(handle);
  return out;
}

// An APP1 "Exif" segment with one IFD0 entry, Orientation (0x0112, SHORT, 1 value),
// in Intel ("II") or Motorola ("MM") byte order.
inline std::vector<std::uint8_t> ExifSegment(int orientation, bool bigEndian) {
  std::vector<std::uint8_t> tiff;
  auto u16 = [&](int v) {
    if (bigEndian) {
      tiff.insert(tiff.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
    } else {
      tiff.insert(tiff.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    }
  };
  auto u32 = [&](std::uint32_t v) {
    if (bigEndian) {
      u16(int(v >> 16));
      u16(int(v & 0xFFFF));
    } else {
      u16(int(v & 0xFFFF));
      u16(int(v >> 16));
    }
  };
  tiff.insert(tiff.end(),
              {std::uint8_t(bigEndian ? 'M' : 'I'), std::uint8_t(bigEndian ? 'M' : 'I')});
  u16(42);
  u32(8);  // IFD0 follows the header
  u16(1);  // one entry
  u16(0x0112);
  u16(3);  // SHORT
  u32(1);
  u16(orientation);
  u16(0);  // value padding to four bytes
  u32(0);  // no next IFD
  std::vector<std::uint8_t> segment = {0xFF, 0xE1};
  std::size_t length = 2 + 6 + tiff.size();
  segment.insert(segment.end(), {std::uint8_t(length >> 8), std::uint8_t(length)});
  segment.insert(segment.end(), {'E', 'x', 'i', 'f', 0, 0});
  segment.insert(segment.end(), tiff.begin(), tiff.end());
  return segment;
}

// A JPEG of the pixels with that orientation tag right after its SOI marker.
inline std::vector<std::uint8_t> JpegWithExif(const std::vector<std::uint8_t>& rgbTopDown,
                                              int width, int height, int orientation,
                                              bool bigEndian = false) {
  auto jpeg = EncodeJpeg(rgbTopDown, width, height);
  auto segment = ExifSegment(orientation, bigEndian);
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

}  // namespace tinfold::codec::testing
