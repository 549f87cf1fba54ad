#include "game/hint_rings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace tinfold::game {

namespace {

struct Box {
  int X0, Y0, X1, Y1;  // cells, inclusive
  void Add(int x, int y) {
    X0 = std::min(X0, x);
    Y0 = std::min(Y0, y);
    X1 = std::max(X1, x);
    Y1 = std::max(Y1, y);
  }
  void Add(const Box& b) {
    Add(b.X0, b.Y0);
    Add(b.X1, b.Y1);
  }
};

int Root(std::vector<int>& parent, int i) {
  while (parent[static_cast<std::size_t>(i)] != i) {
    auto& p = parent[static_cast<std::size_t>(i)];
    p = parent[static_cast<std::size_t>(p)];
    i = p;
  }
  return i;
}

float RadiusOf(const Box& g, float minRadius) {
  // Half the box's diagonal reaches its corners; half a cell more leaves a margin.
  const float half =
      std::hypot(static_cast<float>(g.X1 - g.X0 + 1), static_cast<float>(g.Y1 - g.Y0 + 1)) * 0.5f;
  return std::max(minRadius, half + 0.5f);
}

// Open cells bucketed into squares of `side` cells; buckets that touch (also at a
// corner) join one group, and each group gets the ring round its cells. A group whose
// ring would be wider than a ring can point and whose cells are few for its box
// (scattered cells chained across the picture) is grouped again with groups at most
// two buckets wide.
std::vector<HintRing> Group(const picture::PaintData& data, int side, float minRadius) {
  const int w = data.Width, h = data.Height;
  const int bw = (w + side - 1) / side, bh = (h + side - 1) / side;
  const auto buckets = static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh);
  std::vector<Box> cells(buckets, Box{w, h, -1, -1});
  std::vector<bool> used(buckets, false);
  std::vector<std::int64_t> open(buckets, 0);
  const auto& marks = *data.Process;
  for (int y = 0; y < h; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) {
      if (marks[row + static_cast<std::size_t>(x)] != 0) continue;
      const auto b = static_cast<std::size_t>(y / side) * static_cast<std::size_t>(bw) +
                     static_cast<std::size_t>(x / side);
      cells[b].Add(x, y);
      used[b] = true;
      ++open[b];
    }
  }
  std::vector<int> parent(buckets);
  std::vector<Box> boxes;  // boxes[root]: the box of the root's group
  // Joins the touching buckets for which `joins` holds, while a group stays within
  // `widest` cells each way.
  auto join = [&](const std::vector<bool>& joins, int widest) {
    for (int by = 0; by < bh; ++by) {
      for (int bx = 0; bx < bw; ++bx) {
        const int b = by * bw + bx;
        if (!joins[static_cast<std::size_t>(b)]) continue;
        // The neighbours already visited: left, and the three below.
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {-1, -1}, {0, -1}, {1, -1}}) {
          const int nx = bx + dx, ny = by + dy;
          if (nx < 0 || ny < 0 || nx >= bw) continue;
          const int n = ny * bw + nx;
          if (!joins[static_cast<std::size_t>(n)]) continue;
          const auto rb = static_cast<std::size_t>(Root(parent, b));
          const auto rn = static_cast<std::size_t>(Root(parent, n));
          if (rb == rn) continue;
          Box joined = boxes[rn];
          joined.Add(boxes[rb]);
          if (joined.X1 - joined.X0 >= widest || joined.Y1 - joined.Y0 >= widest) continue;
          parent[rb] = static_cast<int>(rn);
          boxes[rn] = joined;
        }
      }
    }
  };
  std::iota(parent.begin(), parent.end(), 0);
  boxes = cells;
  join(used, std::numeric_limits<int>::max());
  const float largest = HintRings::MaxRingShare * static_cast<float>(std::max(w, h));
  std::vector<std::int64_t> groupOpen(buckets, 0);
  for (std::size_t b = 0; b < buckets; ++b) {
    if (used[b]) groupOpen[static_cast<std::size_t>(Root(parent, static_cast<int>(b)))] += open[b];
  }
  // A wide group mostly open (a fresh picture) is plain from the glowing cells alone.
  auto scattered = [&](std::size_t root) {
    const Box& g = boxes[root];
    const auto area = static_cast<std::int64_t>(g.X1 - g.X0 + 1) * (g.Y1 - g.Y0 + 1);
    return RadiusOf(g, minRadius) > largest && groupOpen[root] * 4 < area;
  };
  std::vector<bool> regroup(buckets, false);
  bool any = false;
  for (std::size_t b = 0; b < buckets; ++b) {
    if (!used[b]) continue;
    regroup[b] = scattered(static_cast<std::size_t>(Root(parent, static_cast<int>(b))));
    any = any || regroup[b];
  }
  if (any) {
    for (std::size_t b = 0; b < buckets; ++b) {
      if (!regroup[b]) continue;
      parent[b] = static_cast<int>(b);
      boxes[b] = cells[b];
    }
    join(regroup, 2 * side);
  }
  std::vector<Box> groups;
  for (std::size_t b = 0; b < buckets; ++b) {
    if (used[b] && Root(parent, static_cast<int>(b)) == static_cast<int>(b)) {
      groups.push_back(boxes[b]);
    }
  }
  std::vector<HintRing> rings;
  rings.reserve(groups.size());
  for (const Box& g : groups) {
    const float cx = (static_cast<float>(g.X0) + static_cast<float>(g.X1) + 1) * 0.5f;
    const float cy = (static_cast<float>(g.Y0) + static_cast<float>(g.Y1) + 1) * 0.5f;
    rings.push_back({{cx, cy}, RadiusOf(g, minRadius)});
  }
  return rings;
}

}  // namespace

std::vector<HintRing> HintRings::For(const picture::PaintData& data, float minRadius,
                                     std::size_t maxRings) {
  if (!data.Process || data.Width <= 0 || data.Height <= 0 ||
      data.Process->size() < static_cast<std::size_t>(data.CellCount())) {
    return {};
  }
  // Cells nearer than a ring's radius would put overlapping rings side by side.
  int side = std::max(1, static_cast<int>(std::ceil(minRadius)));
  const int largest = std::max(data.Width, data.Height);
  for (;;) {
    auto rings = Group(data, side, minRadius);
    if (rings.size() <= std::max<std::size_t>(maxRings, 1) || side >= largest) return rings;
    side *= 2;
  }
}

}  // namespace tinfold::game
