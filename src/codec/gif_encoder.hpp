#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/result.hpp"

namespace tinfold::codec {

// One image of an animation: a rectangle of palette indices (rows from the top), drawn
// over what the frames before it left, shown for Delay hundredths of a second.
struct IndexedFrame {
  int X = 0;
  int Y = 0;  // from the top
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
  int DelayCentiseconds = 10;
};

// A looping animation with one palette of at most 256 colours.
struct IndexedAnimation {
  int Width = 0;
  int Height = 0;
  std::vector<std::array<std::uint8_t, 3>> Palette;
  int Transparent = -1;  // the index that leaves the pixel below, or -1
  std::vector<IndexedFrame> Frames;
};

// An animated GIF that loops for ever.
Result<std::vector<std::uint8_t>> EncodeGif(const IndexedAnimation& animation);

}  // namespace tinfold::codec
