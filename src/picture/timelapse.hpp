#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "picture/color.hpp"
#include "picture/paint_history.hpp"

namespace tinfold::picture {

// A finished picture painting itself in the order it was painted, as frames of palette
// indices: the first frame shows every cell grey, each later one only the rectangle that
// changed (the rest transparent), the last is held.
struct TimelapseOptions {
  double Seconds = 8;      // from the first frame to the last
  double HoldSeconds = 2;  // the finished picture at the end
  int FramesPerSecond = 10;
  int MaxSide = 2048;              // pixels on the longer side
  int MaxFramePixels = 1'000'000;  // keeps encoding and file size small for large pictures
};

struct TimelapseFrame {
  int X = 0;
  int Y = 0;  // from the top
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // palette indices, rows from the top
  int DelayCentiseconds = 10;
};

struct Timelapse {
  int Width = 0;
  int Height = 0;
  int CellPixels = 1;
  std::vector<std::array<std::uint8_t, 3>> Palette;  // the colours, their greys, transparent
  int Transparent = -1;
  std::vector<TimelapseFrame> Frames;
};

// `palette` and `indices` are the picture's; `order` is PaintHistory::PaintOrder().
Timelapse MakeTimelapse(std::int32_t width, std::int32_t height,
                        const std::vector<PaletteColor>& palette,
                        const std::vector<std::uint8_t>& indices,
                        const std::vector<std::uint32_t>& order,
                        const TimelapseOptions& options = {});

// The grey an unpainted cell of this colour is drawn in: its luminance lifted towards white.
std::uint8_t UnpaintedGrey(const PaletteColor& color);

}  // namespace tinfold::picture
