/*
 * Builds a catalogue-style record from painted cells, tallying their colour indices in one pass.
 */
#include "content/import_entry.hpp"

#include <array>

namespace tinfold::content {

Picture ImportedPictureEntry(const picture::PaintData& paintData) {
  std::array<bool, 256> used{};
  std::int32_t colours = 0;
  for (auto index : paintData.Indexs) {
    // Cells 2, 2, 5 give 2.
    if (!used[index]) {
      used[index] = true;
      ++colours;
    }
  }
  Picture entry;
  entry.Width = paintData.Width;
  entry.Height = paintData.Height;
  entry.Color = colours;
  entry.Level = -1;
  entry.IsBig = false;
  // Halves round down: width 5 gives 2, width 4 also 2.
  entry.PivotX = paintData.Width / 2;
  entry.PivotY = paintData.Height / 2;
  return entry;
}

}  // namespace tinfold::content
