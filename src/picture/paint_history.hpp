#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/result.hpp"

namespace tinfold::picture {

// The order in which a picture's cells were painted, one action (a tap, a gift) after
// the other, for the time-lapse of a finished picture. It lives beside the progress file,
// in a file of its own, and changes no other file.
//
// File: "TFH1", int32 width, int32 height, int32 action count, int32 payload length,
// int32 block length, then one LZ4 block of the payload. The payload holds each action as
// a varint run count and its runs (varint gap from the previous run's end, varint length),
// the cells of an action in ascending order.
class PaintHistory {
 public:
  PaintHistory() = default;
  PaintHistory(std::int32_t width, std::int32_t height) : width(width), height(height) {}

  std::int32_t Width() const { return width; }
  std::int32_t Height() const { return height; }
  std::size_t ActionCount() const { return actions.size(); }
  std::size_t CellCount() const { return cellCount; }

  // Appends one action; the cell ids may come in any order. Empty actions are dropped.
  void Record(std::vector<std::int32_t> cells);

  std::vector<std::uint8_t> Encode() const;
  // Fails on anything but a whole, well-formed history: a cell out of range or painted
  // twice, a size over the picture bound, a truncated or padded file.
  static Result<PaintHistory> Decode(std::span<const std::uint8_t> bytes);

  // Cell → the position of the cell in painting order (0, 1, 2, …); cells never painted
  // get NotPainted. The time-lapse shows cell c at step k when order[c] < k.
  static constexpr std::uint32_t NotPainted = 0xffffffffu;
  std::vector<std::uint32_t> PaintOrder() const;

  // True when this history paints exactly the painted cells of `process` (0 or 255 per
  // cell) of a picture of this size.
  bool Matches(std::int32_t pictureWidth, std::int32_t pictureHeight,
               std::span<const std::uint8_t> process) const;

  // The order used when there is no history that matches: colour by colour in index
  // order, each colour's cells in cell order, one action per colour; only the painted
  // cells of `process` when one is given.
  static PaintHistory ByColor(std::int32_t width, std::int32_t height,
                              std::span<const std::uint8_t> indices,
                              std::span<const std::uint8_t> process = {});

  // The history of a picture: `recorded` when it matches the painted cells, else the
  // order by colour of the painted cells.
  static PaintHistory ForPicture(const Result<PaintHistory>& recorded, std::int32_t width,
                                 std::int32_t height, std::span<const std::uint8_t> indices,
                                 std::span<const std::uint8_t> process);

  const std::vector<std::vector<std::int32_t>>& Actions() const { return actions; }

 private:
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::vector<std::int32_t>> actions;  // each sorted ascending
  std::size_t cellCount = 0;
};

}  // namespace tinfold::picture
