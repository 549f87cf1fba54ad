#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "picture/paint_data.hpp"

namespace tinfold::picture {

// The play state of the open picture that the game scene shows and saves.
struct GameViewModel {
  std::int32_t Time = 0;        // seconds spent painting, over all visits
  std::int32_t Level = 0;       // catalogue difficulty; -1 for an imported picture
  std::int32_t PixelTotal = 0;  // Width × Height
  std::int32_t PaintedCount = 0;
  std::int32_t ColorIx = 0;         // the selected palette index
  std::int32_t Painted = 0;         // cells newly painted between the last two recounts
  std::set<std::int32_t> ColorIxs;  // palette indices with at least one open cell
  std::array<std::int32_t, 4> Gifts{};
  std::int32_t CurrentGift = -1;  // 0..3, or -1 for none

  // The paint-state summary, run after every painting action and once when a
  // picture opens. Recounts PaintedCount; when every cell is painted it returns
  // true and leaves Painted and ColorIxs as they were (the game ends). Otherwise
  // sets Painted to the change since the last recount and refills ColorIxs.
  // The PaintData must have its Process.
  bool UpdatePaintState(const PaintData& paintData);

  // A colour is done when no cell of it is open (valid after UpdatePaintState).
  bool IsColorDone(int colorIx) const { return !ColorIxs.contains(colorIx); }
  // The done colours among 0 .. paletteCount - 1, ascending.
  std::vector<int> DoneColorIxs(int paletteCount) const;

  // Cells of colour colorIx whose mark is not 255.
  static std::int32_t RemainingCells(const PaintData& paintData, int colorIx);
};

}  // namespace tinfold::picture
