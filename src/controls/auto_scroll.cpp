/*
 * Update rebinds to the current pager, adds up frame time and turns the page, while the pager's
 * own event resets page and count.
 */
#include "controls/auto_scroll.hpp"

#include "ui/pager.hpp"

namespace tinfold::controls {

void AutoScroll::Awake() {
  Bind();
}

void AutoScroll::Bind() {
  if (pager == listened) return;
  // The owner reference is tested first, since the old pager may already be destroyed and must not
  // be touched then.
  if (listened && listenedOwner) listened->OnSelectionChangeEnd.RemoveListener(listener);
  listened = pager;
  listenedOwner = pager ? &pager->Owner() : nullptr;
  if (pager) {
    listener =
        pager->OnSelectionChangeEnd.AddListener([this](int id) { OnSelectionChangeEnd(id); });
  }
}

void AutoScroll::OnDestroy() {
  if (listened && listenedOwner) listened->OnSelectionChangeEnd.RemoveListener(listener);
  listened = nullptr;
}

void AutoScroll::OnSelectionChangeEnd(int id) {
  pageId = id;
  totalTime = 0;
}

void AutoScroll::Update(double dt) {
  Bind();
  totalTime += static_cast<float>(dt);
  if (totalTime <= time || !pager) return;
  totalTime = 0;
  ++pageId;
  if (pageId >= pager->PageCount()) pageId = 0;
  pager->GoToScreen(pageId);
}

}  // namespace tinfold::controls
