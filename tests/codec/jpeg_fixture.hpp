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

}  // namespace tinfold::codec::testing
