/*
 * Writes the label numbers of one region as two texts of equal layout, one for single digits and
 * one for longer numbers. Each cell takes four characters in both, so the texts line up cell for
 * cell.
 */
#include "game/region_texts.hpp"

namespace tinfold::game {

std::optional<RegionResult> BuildRegionTexts(const CellLabels& labels, picture::Int2 id,
                                             picture::Int2 regionSize,
                                             const platform::CancellationToken& token) {
  RegionResult result{id, {}, {}};
  // Four characters per cell and the line break: 10 cells need 41.
  const auto lineLength = static_cast<std::size_t>(regionSize.X) * 4 + 1;
  result.Text1.reserve(lineLength * static_cast<std::size_t>(regionSize.Y));
  result.Text2.reserve(lineLength * static_cast<std::size_t>(regionSize.Y));
  const int x0 = regionSize.X * id.X;
  const int yBottom = regionSize.Y * id.Y;
  // Text runs downwards while y grows upwards, so the top row comes first.
  for (int y = yBottom + regionSize.Y - 1; y >= yBottom; --y) {
    // Checked once per row; a cancelled build drops its partial texts.
    if (token.IsCancellationRequested()) return std::nullopt;
    for (int x = x0; x < x0 + regionSize.X; ++x) {
      char cell1[4] = {' ', ' ', ' ', ' '};
      char cell2[4] = {' ', ' ', ' ', ' '};
      // Cells beyond the picture stay blank, which keeps regions at its edge in full shape.
      if (x < labels.Width && y < labels.Height && x >= 0 && y >= 0) {
        // Index 11 becomes label 12, written right-aligned into the second text.
        const int label = labels.NumberInIx(y * labels.Width + x) + 1;
        if (label >= 1 && label <= 9) {
          cell1[3] = static_cast<char>('0' + label);
        } else if (label >= 10 && label <= 99) {
          cell2[2] = static_cast<char>('0' + label / 10);
          cell2[3] = static_cast<char>('0' + label % 10);
        } else if (label >= 100) {
          // Three digits (palette index 99 and up) keep the four-character cell,
          // so the rest of the line stays in place.
          cell2[1] = static_cast<char>('0' + label / 100);
          cell2[2] = static_cast<char>('0' + label / 10 % 10);
          cell2[3] = static_cast<char>('0' + label % 10);
        }
      }
      result.Text1.append(cell1, 4);
      result.Text2.append(cell2, 4);
    }
    result.Text1 += '\n';
    result.Text2 += '\n';
  }
  return result;
}

}  // namespace tinfold::game
