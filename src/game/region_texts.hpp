#pragma once

#include <optional>
#include <string>

#include "game/cell_labels.hpp"
#include "picture/int2.hpp"
#include "platform/cancellation.hpp"

namespace tinfold::game {

// The picture's rectangle of region grid coordinates: corner (X, Y), Width × Height
// regions; a region (x, y) is inside when X <= x < X + Width and Y <= y < Y + Height.
struct IdRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;

  int XMax() const { return X + Width; }  // exclusive
  int YMax() const { return Y + Height; }
  bool Contains(picture::Int2 id) const {
    return id.X >= X && id.Y >= Y && id.X < XMax() && id.Y < YMax();
  }
  bool Inside(const IdRect& outer) const {
    return X >= outer.X && Y >= outer.Y && XMax() <= outer.XMax() && YMax() <= outer.YMax();
  }
  bool operator==(const IdRect&) const = default;
};

// One cached region text.
struct RegionResult {
  picture::Int2 Id;
  std::string Text1;
  std::string Text2;
};

// The two label texts of region `id` of size R cells: R.y lines from the region's
// top row down, R.x cells a line, four characters a cell in each text. A label of
// one digit goes right-aligned into the first text, two or more digits into the
// second; painted cells and cells outside the picture are blank in both. None when
// the token is cancelled (checked before every line).
std::optional<RegionResult> BuildRegionTexts(const CellLabels& labels, picture::Int2 id,
                                             picture::Int2 regionSize,
                                             const platform::CancellationToken& token);

}  // namespace tinfold::game
