#pragma once

namespace tinfold::picture {

// An integer pair: a cell (a "pixel" in the painting operations) or a size.
struct Int2 {
  int X = 0;
  int Y = 0;

  bool operator==(const Int2&) const = default;
};

}  // namespace tinfold::picture
