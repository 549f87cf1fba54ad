#include "game/brush_path.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace tinfold::game {

using picture::Int2;

std::vector<Int2> BrushPath::Cells(platform::Vec2 from, platform::Vec2 to, Int2 size) {
  std::vector<Int2> cells;
  if (!std::isfinite(from.X) || !std::isfinite(from.Y) || !std::isfinite(to.X) ||
      !std::isfinite(to.Y)) {
    return cells;
  }
  // A grid walk: from the start cell, step into the neighbour whose edge the segment
  // reaches first (x on ties), until the end cell.
  Int2 cell{static_cast<int>(std::floor(from.X)), static_cast<int>(std::floor(from.Y))};
  const Int2 last{static_cast<int>(std::floor(to.X)), static_cast<int>(std::floor(to.Y))};
  const double dx = static_cast<double>(to.X) - from.X;
  const double dy = static_cast<double>(to.Y) - from.Y;
  const int stepX = dx > 0 ? 1 : -1;
  const int stepY = dy > 0 ? 1 : -1;
  constexpr double Never = std::numeric_limits<double>::infinity();
  // Segment fractions at which the next vertical and horizontal edges are crossed,
  // and between two edges of each kind.
  auto firstEdge = [](double start, int c, int step, double d) {
    if (d == 0) return Never;
    const double edge = step > 0 ? c + 1.0 : static_cast<double>(c);
    return (edge - start) / d;
  };
  double nextX = firstEdge(from.X, cell.X, stepX, dx);
  double nextY = firstEdge(from.Y, cell.Y, stepY, dy);
  const double spanX = dx == 0 ? Never : 1.0 / std::abs(dx);
  const double spanY = dy == 0 ? Never : 1.0 / std::abs(dy);
  const auto steps = static_cast<long long>(std::abs(last.X - cell.X)) + std::abs(last.Y - cell.Y);
  auto keep = [&](Int2 c) {
    if (c.X >= 0 && c.Y >= 0 && c.X < size.X && c.Y < size.Y) cells.push_back(c);
  };
  keep(cell);
  for (long long i = 0; i < steps; ++i) {
    // Rounding near a corner must not carry the walk past the end cell on one axis.
    const bool alongX = cell.Y == last.Y || (cell.X != last.X && nextX <= nextY);
    if (alongX) {
      cell.X += stepX;
      nextX += spanX;
    } else {
      cell.Y += stepY;
      nextY += spanY;
    }
    keep(cell);
  }
  return cells;
}

}  // namespace tinfold::game
