/*
 * Slides Content sideways inside the pager: page i is in view when Content's AnchoredPosition.X is
 * -i page widths. A drag writes that position straight from the finger, while GoToScreen only sets
 * currentPage and targetX and leaves Update to ease the row there. currentPage is the page being
 * headed for and nearestPage the one passing by, so OnSelectionPageChanged may fire several times
 * in a glide before OnSelectionChangeEnd marks its end. PageIndicator draws from the pager's count
 * and current page, and turns taps into GoToScreen calls.
 */
#include "ui/pager.hpp"

#include <algorithm>
#include <cmath>

#include "ui/draw_context.hpp"
#include "ui/scene_object.hpp"
#include "ui/skin.hpp"

namespace tinfold::ui {

int Pager::PageCount() const {
  if (!Content) return 0;
  int count = 0;
  // Destroyed children stay listed until the end of the frame; Layout skips them too, so count and
  // positions agree.
  for (const auto& child : Content->Children()) {
    if (!child->IsDestroyed()) ++count;
  }
  return count;
}

float Pager::PageWidth() const {
  return Owner().Rect().Size().X;
}

int Pager::Clamp(int page) const {
  return std::clamp(page, 0, std::max(0, PageCount() - 1));
}

bool Pager::HitTest(float x, float y) const {
  return Owner().Rect().LocalRect().Contains({x, y});
}

void Pager::Layout() {
  if (!Content) return;
  const Vec2 size = Owner().Rect().Size();
  auto& content = Content->Rect();
  // A new page width keeps the row on the same page: positions of the old width would
  // show a part of some other page, hidden while it is not the settled one.
  if (laidOutWidth > 0 && size.X > 0 && size.X != laidOutWidth) {
    // From 1000 to 500 wide on page 2, the row goes from -2000 to -1000: still page 2.
    const float share = size.X / laidOutWidth;
    content.AnchoredPosition.X *= share;
    dragStartX *= share;
    targetX = -static_cast<float>(currentPage) * size.X;
    if (!moving && !dragging) content.AnchoredPosition.X = targetX;
  }
  laidOutWidth = size.X;
  content.AnchorMin = content.AnchorMax = {0, 0.5f};
  content.Pivot = {0, 0.5f};
  content.SizeDelta = {size.X * static_cast<float>(PageCount()), size.Y};
  float x = 0;
  for (const auto& child : Content->Children()) {
    if (child->IsDestroyed()) continue;
    auto& page = child->Rect();
    page.AnchorMin = page.AnchorMax = {0, 0.5f};
    page.Pivot = {0, 0.5f};
    page.SizeDelta = size;
    page.AnchoredPosition = {x, 0};
    x += size.X;
  }
}

int Pager::NearestPage() const {
  if (!Content || PageWidth() <= 0) return 0;
  // With pages 1000 wide, -1400 rounds to page 1 and -1600 to page 2. The clamp covers a row
  // pulled past either end.
  return Clamp(static_cast<int>(std::lround(-Content->Rect().AnchoredPosition.X / PageWidth())));
}

void Pager::TrackNearest() {
  const int nearest = NearestPage();
  if (nearest == nearestPage) return;
  nearestPage = nearest;
  OnSelectionPageChanged.Invoke(nearest);
}

// Sets nearestPage directly and clears moving, so the jump itself raises no event; callers invoke
// the ones they want.
void Pager::JumpTo(int page) {
  Layout();
  currentPage = nearestPage = Clamp(page);
  targetX = -static_cast<float>(currentPage) * PageWidth();
  if (Content) Content->Rect().AnchoredPosition.X = targetX;
  moving = false;
}

void Pager::SetStartingScreen(int page) {
  startingScreen = page;
  if (started) {
    JumpTo(page);
    OnSelectionChangeEnd.Invoke(currentPage);
  }
}

void Pager::Start() {
  started = true;
  JumpTo(startingScreen);
  OnSelectionPageChanged.Invoke(currentPage);
  // Screens rely on one settle notice for the page they open on.
  OnSelectionChangeEnd.Invoke(currentPage);
}

void Pager::GoToScreen(int page) {
  if (!Content) return;
  currentPage = Clamp(page);
  targetX = -static_cast<float>(currentPage) * PageWidth();
  // Set even when the page is unchanged, so Update still sends the settle notice.
  moving = true;
}

void Pager::OnDisable() {
  dragging = false;
  dragPointer = -1;
  // A glide cut short lands on its page at once, without a settle notice.
  if (moving) JumpTo(currentPage);
}

void Pager::OnBeginDrag(const PointerEvent& e) {
  if (dragging || !Content) return;
  // Measured from the press point, so movement made before the drag began counts too.
  auto local = Owner().Rect().ScreenToLocal(e.PressPosition);
  if (!local) return;
  dragging = true;
  moving = false;
  dragPointer = e.FingerId;
  pointerStartX = lastPointerX = local->X;
  dragStartX = Content->Rect().AnchoredPosition.X;
  dragTime = 0;
}

void Pager::OnDrag(const PointerEvent& e) {
  if (!dragging || e.FingerId != dragPointer) return;
  auto local = Owner().Rect().ScreenToLocal(e.Position);
  if (!local) return;
  lastPointerX = local->X;
  float x = dragStartX + (local->X - pointerStartX);
  // Past the first and last pages the row follows the finger only half as far.
  const float minX = -static_cast<float>(std::max(0, PageCount() - 1)) * PageWidth();
  // With three pages of 1000, minX is -2000 and a row pulled to -2200 is shown at -2100.
  if (x > 0) x *= 0.5f;
  if (x < minX) x = minX + (x - minX) * 0.5f;
  Content->Rect().AnchoredPosition.X = x;
  TrackNearest();
}

void Pager::OnEndDrag(const PointerEvent& e) {
  if (!dragging || e.FingerId != dragPointer) return;
  dragging = false;
  dragPointer = -1;
  const float moved = lastPointerX - pointerStartX;
  // The average over the whole drag; if no Update ran during it, dragTime is 0 and distance alone
  // decides.
  const float speed = dragTime > 0 ? std::fabs(moved) / static_cast<float>(dragTime) : 0;
  int page = currentPage;
  // With the defaults and pages 1000 wide, 250 units is enough at any speed, and 100 units is
  // enough in 0.1 s (1000 per second).
  if (std::fabs(moved) > SwipeShare * PageWidth() || (speed > SwipeSpeed && std::fabs(moved) > 0)) {
    page += moved < 0 ? 1 : -1;
  }
  GoToScreen(page);
}

void Pager::Update(double dt) {
  if (dragging) dragTime += dt;
  Layout();
  if (!moving || !Content) return;
  auto& position = Content->Rect().AnchoredPosition;
  // At 60 frames a second this covers 0.15 of the remaining distance each frame; the cap at 1
  // stops a long frame from overshooting.
  const float k = std::min(1.0f, static_cast<float>(dt) * TransitionSpeed);
  position.X += (targetX - position.X) * k;
  TrackNearest();
  if (std::fabs(targetX - position.X) < 0.5f) {
    position.X = targetX;
    // Cleared before the event, so a listener can start a new glide from it.
    moving = false;
    OnSelectionChangeEnd.Invoke(currentPage);
  }
}

Vec2 PageIndicator::DotCenter(int page) const {
  const int count = Target ? Target->PageCount() : 0;
  const Rect r = Owner().Rect().LocalRect();
  // Three dots 48 apart span 96, which puts their centres at -48, 0 and 48 from the middle.
  const float width = static_cast<float>(std::max(0, count - 1)) * Spacing;
  return {r.Center().X - width * 0.5f + static_cast<float>(page) * Spacing, r.Center().Y};
}

void PageIndicator::Draw(DrawContext& ctx) {
  if (!Target) return;
  for (int i = 0; i < Target->PageCount(); ++i) {
    const bool current = i == Target->CurrentPage();
    const float size = current ? DotSize * 1.35f : DotSize;
    const Vec2 c = DotCenter(i);
    ctx.Skins.DrawRounded(ctx, {c.X - size * 0.5f, c.Y - size * 0.5f, size, size}, size * 0.5f,
                          current ? CurrentColor : DotColor);
  }
}

bool PageIndicator::HitTest(float x, float y) const {
  return Target && Owner().Rect().LocalRect().Contains({x, y});
}

void PageIndicator::OnPointerClick(const PointerEvent& e) {
  if (!Target) return;
  auto local = Owner().Rect().ScreenToLocal(e.Position);
  if (!local) return;
  int best = -1;
  // A little over half the spacing, so taps between two dots leave no gap; taps farther outside
  // the end dots do nothing.
  float bestDistance = Spacing * 0.5f + 1;
  for (int i = 0; i < Target->PageCount(); ++i) {
    const float d = std::fabs(local->X - DotCenter(i).X);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  if (best >= 0) Target->GoToScreen(best);
}

}  // namespace tinfold::ui
