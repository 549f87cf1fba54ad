#pragma once

#include <cstdint>
#include <vector>

#include "finished/view_data.hpp"
#include "picture/paint_history.hpp"
#include "platform/result.hpp"

namespace tinfold::finished {

// A finished picture's painting order, for the replay and the animated share.
struct ReplayOrder {
  std::vector<std::uint32_t> Order;  // each cell's place, PaintHistory::PaintOrder
  std::uint32_t Steps = 0;           // the cells the replay paints
  std::vector<std::uint8_t> Texels;  // Rgba8 a cell: the place's low, middle, high byte, 255

  // The recorded history when it paints exactly every cell of `view`, else the order
  // colour by colour; never fails.
  static ReplayOrder For(const ViewData& view, const Result<picture::PaintHistory>& recorded);
};

// The time-lapse of `view` painted in `order` (ReplayOrder::Order) as an animated GIF:
// about 8 s, the finished picture held 2 s, whole pixels a cell, the picture's own palette.
Result<std::vector<std::uint8_t>> EncodeTimelapseGif(const ViewData& view,
                                                     const std::vector<std::uint32_t>& order);

}  // namespace tinfold::finished
