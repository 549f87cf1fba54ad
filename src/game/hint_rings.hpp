#pragma once

#include <cstddef>
#include <vector>

#include "picture/paint_data.hpp"
#include "platform/graphics.hpp"

namespace tinfold::game {

// One ring of the hint: a circle in picture units round open cells.
struct HintRing {
  platform::Vec2 Center;
  float Radius = 0;
  bool operator==(const HintRing&) const = default;
};

// Where the hint puts its rings: every open cell lies inside one. Open cells closer
// than about a ring's size share one, so the rings stay apart and few.
struct HintRings {
  // A ring wider than this share of the picture's larger side points at nothing.
  static constexpr float MaxRingShare = 0.4f;

  // `minRadius`: the smallest ring, in cells (a ring easy to see at the zoom it is
  // shown at); at most `maxRings` rings, grouping coarser until they fit.
  static std::vector<HintRing> For(const picture::PaintData& data, float minRadius,
                                   std::size_t maxRings);

  HintRings() = delete;
};

}  // namespace tinfold::game
