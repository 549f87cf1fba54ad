#pragma once

#include <algorithm>
#include <cstdint>

#include "picture/int2.hpp"

namespace tinfold::picture {

// Visits the cells of a width × height picture in rings round `start`. Ring k
// has its corner at (x0 - k, y0 + k) and side n = 2k + 1, walked as
//   A: column xk, rows yk down to yk - n + 1;
//   B: row yk - n, columns xk up to xk + n - 1;
//   C: column xk + n, rows yk - n up to yk;
//   D: row yk + 1, columns xk + n down to xk;
// each cut to the picture, so only inside cells are visited and counted. After
// ring k the rectangle x0-k..x0+k+1 × y0-k-1..y0+k+1 is covered exactly once;
// the walk ends after the ring in which the count reaches width × height.
//
// `visit(Int2)` returns true to stop the walk at once. Returns whether it stopped.
template <class Visit>
bool SpiralWalk(int width, int height, Int2 start, Visit&& visit) {
  const std::int64_t total = static_cast<std::int64_t>(width) * height;
  if (width <= 0 || height <= 0) return false;
  std::int64_t visited = 0;
  // 64-bit ring arithmetic: a start far outside must not overflow on the way in.
  for (std::int64_t k = 0;; ++k) {
    const std::int64_t xk = start.X - k;
    const std::int64_t yk = start.Y + k;
    const std::int64_t n = 2 * k + 1;
    // Side A: highest row first.
    if (xk >= 0 && xk < width) {
      const std::int64_t top = std::min<std::int64_t>(yk, height - 1);
      const std::int64_t bottom = std::max<std::int64_t>(yk - n + 1, 0);
      for (std::int64_t y = top; y >= bottom; --y) {
        ++visited;
        if (visit(Int2{static_cast<int>(xk), static_cast<int>(y)})) return true;
      }
    }
    // Side B: lowest column first.
    const std::int64_t rowB = yk - n;
    if (rowB >= 0 && rowB < height) {
      const std::int64_t left = std::max<std::int64_t>(xk, 0);
      const std::int64_t right = std::min<std::int64_t>(xk + n - 1, width - 1);
      for (std::int64_t x = left; x <= right; ++x) {
        ++visited;
        if (visit(Int2{static_cast<int>(x), static_cast<int>(rowB)})) return true;
      }
    }
    // Side C: lowest row first, n + 1 cells.
    const std::int64_t colC = xk + n;
    if (colC >= 0 && colC < width) {
      const std::int64_t bottom = std::max<std::int64_t>(yk - n, 0);
      const std::int64_t top = std::min<std::int64_t>(yk, height - 1);
      for (std::int64_t y = bottom; y <= top; ++y) {
        ++visited;
        if (visit(Int2{static_cast<int>(colC), static_cast<int>(y)})) return true;
      }
    }
    // Side D: highest column first, n + 1 cells.
    const std::int64_t rowD = yk + 1;
    if (rowD >= 0 && rowD < height) {
      const std::int64_t right = std::min<std::int64_t>(xk + n, width - 1);
      const std::int64_t left = std::max<std::int64_t>(xk, 0);
      for (std::int64_t x = right; x >= left; --x) {
        ++visited;
        if (visit(Int2{static_cast<int>(x), static_cast<int>(rowD)})) return true;
      }
    }
    if (visited >= total) return false;
  }
}

}  // namespace tinfold::picture
