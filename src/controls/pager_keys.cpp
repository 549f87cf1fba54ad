/*
 * Turns the target pager on two keys and reports whether the key was used.
 */
#include "controls/pager_keys.hpp"

#include "ui/pager.hpp"

namespace tinfold::controls {

bool PagerKeys::OnKey(const platform::KeyPress& key) {
  if (!Target) return false;
  const int page = Target->CurrentPage();
  if (key.Name == NextKey) {
    if (page + 1 < Target->PageCount()) Target->GoToScreen(page + 1);
    // Counts as handled even on the last page.
    return true;
  }
  if (key.Name == PreviousKey) {
    if (page > 0) Target->GoToScreen(page - 1);
    return true;
  }
  return false;
}

}  // namespace tinfold::controls
