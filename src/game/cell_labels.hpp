#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tinfold::game {

// The label source of one label refresh: the indices (shared, they never change)
// and a copy of the paint marks taken on the main thread when the refresh starts,
// so the worker that builds the texts never reads marks that a tap is writing.
struct CellLabels {
  int Width = 0;
  int Height = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> Indexs;
  std::vector<std::uint8_t> Marks;

  // -1 when the cell is painted, else its palette index.
  int NumberInIx(int ix) const {
    const auto i = static_cast<std::size_t>(ix);
    return Marks[i] != 0 ? -1 : (*Indexs)[i];
  }
};

}  // namespace tinfold::game
