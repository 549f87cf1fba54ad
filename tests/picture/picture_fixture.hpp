#pragma once

#include <string>
#include <vector>

#include "picture/paint_data.hpp"

namespace tinfold::picture::testing {

// Pictures written as rows of digits (the palette index of each cell), row y = 0
// first. Marks are rows of 'x' (painted) and '.' (open) in the same order, so a
// failed comparison prints the grid.
inline PaintData Picture(const std::vector<std::string>& rows, int paletteCount = 10) {
  PaintData data;
  data.Height = static_cast<int>(rows.size());
  data.Width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  for (int i = 0; i < paletteCount; ++i) {
    data.Palette.push_back(PaletteColor{static_cast<float>(i) / 10.0f, 0.5f, 1.0f, 1.0f});
  }
  for (const auto& row : rows) {
    for (char c : row) data.Indexs.push_back(static_cast<std::uint8_t>(c - '0'));
  }
  data.Process = std::vector<std::uint8_t>(data.Indexs.size(), 0);
  return data;
}

inline void SetMarks(PaintData& data, const std::vector<std::string>& rows) {
  std::size_t i = 0;
  for (const auto& row : rows) {
    for (char c : row) (*data.Process)[i++] = c == 'x' ? 255 : 0;
  }
}

inline std::vector<std::string> Marks(const PaintData& data) {
  std::vector<std::string> rows;
  for (int y = 0; y < data.Height; ++y) {
    std::string row;
    for (int x = 0; x < data.Width; ++x) {
      const std::uint8_t m = (*data.Process)[static_cast<std::size_t>(y * data.Width + x)];
      row += m == 255 ? 'x' : (m == 0 ? '.' : '?');
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace tinfold::picture::testing
