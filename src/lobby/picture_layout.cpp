/*
 * Works out by arithmetic alone where the pictures of a list sit and which of them a viewport
 * shows. LayoutGrid turns names into slots and a content height, and ComputeVisibleRange searches
 * those slots. The search relies on the order LayoutGrid writes: y starts one padding below the
 * top and only falls from row to row.
 */
#include "lobby/picture_layout.hpp"

#include <cfenv>
#include <cmath>

namespace tinfold::lobby {

using content::Constants;

namespace {

float Ceil(float value) {
  return std::ceil(value);
}

}  // namespace

GridLayout LayoutGrid(const std::vector<std::string>& names,
                      const content::OrderedMap<content::Picture>& pictures, bool widescreen) {
  GridLayout layout;
  layout.NameOrder = names;
  auto isBig = [&](const std::string& name) {
    const content::Picture* entry = pictures.Find(name);
    return entry && entry->IsBig;
  };
  // For example, normal a, big B, normal c becomes B, a, c, so that a and c share a row. The wide
  // layout keeps the page's order.
  if (!widescreen) ApplyBigSlotRule(layout.NameOrder, isBig);

  const std::size_t n = layout.NameOrder.size();
  layout.Positions.reserve(n);
  layout.Big.reserve(n);
  if (widescreen) {
    const float step = Constants::PictureSize_Wide.Y + Constants::PicturePadding_Wide;
    // A started row counts as a full one: 7 names give 3 rows.
    layout.ContentHeight =
        Constants::PicturePadding_Wide + Ceil(static_cast<float>(n) / 3.0f) * step;
    float y = -Constants::PicturePadding_Wide;
    for (std::size_t i = 0; i < n; ++i) {
      // Column centres 420 apart leave 20 units between slots 400 wide.
      const float x = (i % 3 == 0) ? -420.0f : (i % 3 == 1) ? 0.0f : 420.0f;
      layout.Positions.push_back({x, y});
      layout.Big.push_back(false);
      if (i % 3 == 2) y -= step;
    }
    return layout;
  }

  int big = 0;
  int normal = 0;
  float y = -Constants::PicturePadding;
  const float bigStep = Constants::PictureBigSize.Y + Constants::PicturePadding;
  const float normalStep = Constants::PictureNormalSize.Y + Constants::PicturePadding;
  for (std::size_t i = 0; i < n; ++i) {
    if (isBig(layout.NameOrder[i])) {
      ++big;
      layout.Positions.push_back({0, y});
      layout.Big.push_back(true);
      y -= bigStep;
      continue;
    }
    // A normal picture takes the left half; the next entry, whatever it is, the right.
    ++normal;
    // Slots 580 wide centred at -310 and 310 span -600 to -20 and 20 to 600, the same outer edges
    // as a big slot of 1200.
    layout.Positions.push_back({-310, y});
    layout.Big.push_back(false);
    if (i + 1 < n) {
      ++i;
      if (isBig(layout.NameOrder[i])) {
        ++big;
      } else {
        ++normal;
      }
      layout.Positions.push_back({310, y});
      layout.Big.push_back(false);
    }
    y -= normalStep;
  }
  // This matches the rows walked above, because the big-slot rule leaves at most the last normal
  // picture without a partner. One big and three normal pictures give one big step and two normal
  // ones.
  layout.ContentHeight = Constants::PicturePadding + static_cast<float>(big) * bigStep +
                         Ceil(static_cast<float>(normal) / 2.0f) * normalStep;
  return layout;
}

Vector2 SlotSize(bool widescreen, bool big) {
  if (widescreen) return Constants::PictureSize_Wide;
  return big ? Constants::PictureBigSize : Constants::PictureNormalSize;
}

int PoolSize(float viewportHeight, bool widescreen) {
  if (widescreen) {
    // One and a half times the slots that fit: a height of 900 gives 3 rows of 3, 13.5 after the
    // factor, so 14 buttons.
    return static_cast<int>(Ceil(viewportHeight / 300.0f * 3.0f * 3.0f * 0.5f));
  }
  // Rows are rounded up before the multiplication: 1000 / 380 gives 3 rows, so 9 buttons.
  return static_cast<int>(Ceil(viewportHeight / 380.0f) * 3.0f);
}

VisibleRange ComputeVisibleRange(const GridLayout& layout, bool widescreen, float top,
                                 float bottom) {
  const int n = static_cast<int>(layout.Positions.size());
  VisibleRange range{0, n - 1};
  // The first entry whose bottom lies below `top`. Bottoms never rise
  // along the display order (each row starts below the previous row's bottom), so the
  // entries before it form a prefix and a binary search finds it in long libraries.
  auto slotBottom = [&](int i) {
    return layout.Positions[static_cast<std::size_t>(i)].Y -
           SlotSize(widescreen, layout.Big[static_cast<std::size_t>(i)]).Y;
  };
  // Entries before `lo` end at or above `top`, and entries from `hi` on end below it. A slot whose
  // bottom is exactly at `top` is left out.
  int lo = 0;
  int hi = n;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (slotBottom(mid) < top) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  if (lo < n) range.First = lo;
  for (int i = range.First; i < n; ++i) {
    // Tops never rise along the order either, so the first one below `bottom` ends the scan.
    if (layout.Positions[i].Y < bottom) break;
    range.Last = i;
  }
  return range;
}

// For example, 0.7504 becomes 0.75. Small movements thus give equal values, which the grid's
// scroll handler ignores.
double RoundScrollPosition(float position) {
  // nearbyint rounds halves to even in the default rounding mode.
  return std::nearbyint(static_cast<double>(position) * 1000.0) / 1000.0;
}

}  // namespace tinfold::lobby
