#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "records/constants.hpp"
#include "records/game_records.hpp"
#include "util/ordered_map.hpp"

namespace tinfold::lobby {

using content::Vector2;

// The design width of a picture grid, in layout units.
inline constexpr float DesignWidth = 1280;

// Where every picture of a list sits. Slot positions are the top centre of a button
// relative to the top centre of the content: x to the right, y 0 at the top and
// negative below it. All values are layout units of the 1280-unit design.
struct GridLayout {
  std::vector<std::string> NameOrder;  // display order (big-slot rule applied)
  std::vector<Vector2> Positions;      // one per entry of NameOrder
  std::vector<bool> Big;               // one per entry: the slot is a big one
  float ContentHeight = 0;
};

// The big-slot rule of the normal layout: a big picture never starts beside a single
// normal picture, so a normal picture waiting for its partner moves down past the big
// pictures that follow it. `isBig` answers for a name.
template <class IsBig>
void ApplyBigSlotRule(std::vector<std::string>& names, IsBig isBig) {
  int parity = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (parity % 2 == 1 && isBig(names[i])) {
      std::swap(names[i], names[i - 1]);
      parity -= 1;
    }
    parity += isBig(names[i]) ? 2 : 1;
  }
}

// The whole layout of `names` (the page's order). In the wide layout no slot is big.
// Names without an entry in `pictures` are taken as normal pictures.
GridLayout LayoutGrid(const std::vector<std::string>& names,
                      const content::OrderedMap<content::Picture>& pictures, bool widescreen);

// The size of a slot: 400 × 300 wide, 1200 × 600 big, 580 × 380 normal.
Vector2 SlotSize(bool widescreen, bool big);

// The pool of buttons for a viewport `viewportHeight` units high.
int PoolSize(float viewportHeight, bool widescreen);

// The entries [First, Last] that the viewport shows, both inclusive; empty when
// First > Last (an empty list).
struct VisibleRange {
  int First = 0;
  int Last = -1;
  bool operator==(const VisibleRange&) const = default;
};

// `top` and `bottom` are the viewport's edges in content coordinates (top ≥ bottom).
VisibleRange ComputeVisibleRange(const GridLayout& layout, bool widescreen, float top,
                                 float bottom);

// The scroll view's normalised position rounded to 3 decimals, halves to even.
double RoundScrollPosition(float position);

}  // namespace tinfold::lobby
