#pragma once

#include <cstdint>
#include <span>
#include <string>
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

  // "history/<name>.bytes". Refuses names that could leave the folder.
  static Result<std::string> PathFor(const std::string& pictureName);

  std::int32_t Width() const { return width; }
  std::int32_t Height() const { return height; }
  std::size_t ActionCount() const { return actionEnds.size(); }
  std::size_t CellCount() const { return cellCount; }

  // Appends one action; the cell ids may come in any order. Empty actions are dropped.
  void Record(std::vector<std::int32_t> cells);

  // Recording while painting: the newly painted cells of the open action, as runs of
  // consecutive cell ids in any order; each cell at most once in the whole history.
  // EndAction closes the action (an empty one is dropped). Both are constant time on
  // the tap; the runs are sorted when the history is next read.
  void AddRun(std::int32_t start, std::int32_t length) {
    if (!runs.empty() && runs.size() > openFrom &&
        runs.back().Start + runs.back().Length == start) {
      runs.back().Length += length;
    } else {
      if (runs.size() > openFrom && start < runs.back().Start) unsorted = true;
      runs.push_back({start, length});
    }
    openCells += static_cast<std::size_t>(length);
  }
  void AddCell(std::int32_t cell) { AddRun(cell, 1); }
  // Room for the runs of large fills (one every fourth cell), so that recording them does
  // not grow the list on the tap: about 390 KB for 440 × 440 cells.
  void ReserveForPainting() {
    runs.reserve(runs.size() + static_cast<std::size_t>(std::int64_t(width) * height / 4));
  }
  void EndAction();
  // Takes the last closed action back out (an undo) and returns its cells, ascending, so
  // they can be painted again; nothing while an action is open or when there is none.
  std::vector<std::int32_t> DropLastAction();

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

  // Each action's cells, ascending.
  std::vector<std::vector<std::int32_t>> Actions() const;

 private:
  struct Run {
    std::int32_t Start;
    std::int32_t Length;
  };
  // Sorts and joins the runs of the actions recorded out of order.
  void Normalize() const;
  template <class F>
  void ForEachAction(F f) const;

  std::int32_t width = 0;
  std::int32_t height = 0;
  // Every action's runs one after the other; actionEnds[a] is where action a's end.
  // Sorting is logically constant: the same cells in the same actions.
  mutable std::vector<Run> runs;
  mutable std::vector<std::size_t> actionEnds;
  mutable bool unsorted = false;     // some closed action's runs are out of order
  mutable std::size_t openFrom = 0;  // the open action's first run
  std::size_t openCells = 0;
  std::size_t cellCount = 0;
};

}  // namespace tinfold::picture
