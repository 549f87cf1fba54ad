/*
 * Turns a frame's touches, wheel notches and pans into calls on the paint view and its viewport.
 * Update picks the path by touch count: two or more go to Pinch, one goes to OneTouch, and Desktop
 * then handles the wheel and the pans. OneTouch sorts a touch into drag, brush stroke or tap. A
 * stroke goes on to Brush, which cuts it to the body, converts it to picture positions and hands
 * the crossed cells to OnBrush. The drag state lasts from frame to frame until EndDrag clears it,
 * while isPaintTouch stays false until a frame without touches.
 */
#include "game/paint_scroll_input.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/brush_path.hpp"

namespace tinfold::game {

using platform::Touch;
using platform::TouchPhase;
using platform::Vec2;

namespace {

// A cancelled touch ends a drag like a lifted one, but OneTouch takes only Ended as a tap.
bool Ends(const Touch& t) {
  return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Cancelled;
}

// The part of the segment a → b inside the rectangle (Liang-Barsky), if any.
std::optional<std::pair<Vec2, Vec2>> ClipSegment(Vec2 a, Vec2 b, const platform::RectF& r) {
  float t0 = 0, t1 = 1;
  const float dx = b.X - a.X, dy = b.Y - a.Y;
  // One entry per edge, in the order left, right, top, bottom: the point at t is inside that edge
  // when p × t <= q.
  const float p[4] = {-dx, dx, -dy, dy};
  const float q[4] = {a.X - r.X, r.X + r.Width - a.X, a.Y - r.Y, r.Y + r.Height - a.Y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so there is no crossing to divide for: it is wholly
    // outside or the edge sets no limit. A zero-length segment inside the rectangle passes all
    // four edges and comes back unchanged.
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;
      continue;
    }
    // A negative p enters across the edge and raises t0, a positive one leaves and lowers t1. From
    // x = -10 to 30 with the left edge at 0, t = -10 / -40 = 0.25, so the kept part starts at x =
    // 0.
    const float t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return std::nullopt;
  return std::pair{Vec2{a.X + dx * t0, a.Y + dy * t0}, Vec2{a.X + dx * t1, a.Y + dy * t1}};
}

}  // namespace

void PaintScrollInput::Update(const platform::Input& input, double dt) {
  // Returns before any state changes, so a drag or a barred tap is still on record when the
  // animation ends.
  if (paintView.CurrentPhase() != PaintViewState::Phase::None) return;
  const int count = input.TouchCount();
  if (count >= 2) {
    // Stays false when one of the two fingers lifts, so the finger left over from a pinch cannot
    // paint.
    isPaintTouch = false;
    EndDrag();
    Pinch(input.GetTouch(0), input.GetTouch(1));
  } else if (count == 1) {
    OneTouch(input.GetTouch(0), dt);
  } else {
    isPaintTouch = true;
    EndDrag();
  }
  Desktop(input, dt);
}

// Runs on idle frames too, so it must do no harm when nothing is under way: the test keeps it from
// ending a pan that Desktop drives through the same viewport. The viewport's velocity is left
// alone, which lets a fling run on.
void PaintScrollInput::EndDrag() {
  if (dragging) paintView.Viewport().EndDrag();
  dragging = false;
  brushing = false;
  strokePainted = false;
  dragFinger.reset();
  travelled = 0;
}

void PaintScrollInput::OneTouch(const Touch& touch, double dt) {
  if (!Selected) return;
  auto& viewport = paintView.Viewport();
  const bool mouse = touch.FingerId == platform::MouseFinger;
  if (touch.Phase == TouchPhase::Began) {
    EndDrag();
    // Only a touch that began in the body gets a drag finger; without one it can neither drag nor
    // brush.
    if (BodyRect.Contains(touch.Position)) dragFinger = touch.FingerId;
    // The stroke starts at the press, so the first Brush call also covers the way travelled before
    // the threshold.
    brushedTo = touch.Position;
    viewport.StopMovement();
  } else if (dragFinger && *dragFinger == touch.FingerId && touch.Phase == TouchPhase::Moved) {
    // Sums the length of the path, not the distance from the start: 6 pixels out and 6 back make
    // 12 and pass the threshold of 10.
    travelled += std::hypot(touch.DeltaPosition.X, touch.DeltaPosition.Y);
    if (!dragging && !brushing && travelled >= DragThreshold) {
      // Decided once per touch and kept until EndDrag. Testing OnBrush here is what allows Brush
      // to call it without a test.
      brushing = mouse && MouseDragPaints && OnBrush && paintView.IsPaintMode();
      dragging = !brushing;
    }
    if (brushing) {
      Brush(touch.Position);
    } else if (dragging) {
      viewport.Drag(touch.DeltaPosition, static_cast<float>(dt));
      paintView.Refresh(false);
    }
  }
  if (dragging || brushing) {
    isPaintTouch = false;
  } else if (isPaintTouch && touch.Phase == TouchPhase::Ended) {
    const auto local = viewport.ScreenPointToLocalPoint(touch.Position);
    // A quick second click of the mouse paints too: only a finger's second tap is no tap.
    if (BodyRect.Contains(touch.Position) && local && (mouse || touch.TapCount == 1)) {
      const Vec2 position = viewport.LocalPointToPosition(*local);
      if (viewport.InsidePicture(position)) {
        // In paint mode the tap paints; in the overview it zooms in on the tapped position
        // instead.
        if (paintView.IsPaintMode()) {
          if (onPaint) onPaint(position);
        } else {
          paintView.ZoomInAnimation(position);
        }
      }
    }
  }
  if (Ends(touch)) EndDrag();
}

void PaintScrollInput::Brush(Vec2 screenPoint) {
  const Vec2 from = brushedTo;
  // Moves on even when nothing gets painted, so a stroke that left the body comes back in from its
  // last outside point and is cut at the edge.
  brushedTo = screenPoint;
  // Only what the player sees is painted: the stroke is cut to the body.
  const auto inside = ClipSegment(from, screenPoint, BodyRect);
  if (!inside) return;
  const auto& viewport = paintView.Viewport();
  const auto a = viewport.ScreenPointToPosition(inside->first);
  const auto b = viewport.ScreenPointToPosition(inside->second);
  if (!a || !b) return;
  const auto cells = BrushPath::Cells(*a, *b, viewport.PictureSize());
  if (cells.empty()) return;
  // The start flag goes with the first batch that has cells, even if the stroke began off the
  // picture.
  OnBrush(cells, !strokePainted);
  strokePainted = true;
}

void PaintScrollInput::Pinch(const Touch& a, const Touch& b) {
  if (!Selected) return;
  if (!BodyRect.Contains(a.Position) || !BodyRect.Contains(b.Position)) return;
  auto& viewport = paintView.Viewport();
  const auto a1 = viewport.ScreenPointToLocalPoint(a.Position);
  const auto b1 = viewport.ScreenPointToLocalPoint(b.Position);
  // The position minus the frame's delta is where the finger was one frame earlier.
  const auto a0 = viewport.ScreenPointToLocalPoint(
      Vec2{a.Position.X - a.DeltaPosition.X, a.Position.Y - a.DeltaPosition.Y});
  const auto b0 = viewport.ScreenPointToLocalPoint(
      Vec2{b.Position.X - b.DeltaPosition.X, b.Position.Y - b.DeltaPosition.Y});
  if (!a1 || !b1 || !a0 || !b0) return;
  if (!viewport.InsidePicture(viewport.LocalPointToPosition(*a1)) ||
      !viewport.InsidePicture(viewport.LocalPointToPosition(*b1))) {
    return;
  }
  // The pivot is set only when a finger lands, so the whole pinch zooms about the picture point
  // that was midway between the fingers then.
  if (a.Phase == TouchPhase::Began || b.Phase == TouchPhase::Began) {
    const Vec2 pa = viewport.LocalPointToPosition(*a1);
    const Vec2 pb = viewport.LocalPointToPosition(*b1);
    viewport.SetPivotAt(Vec2{(pa.X + pb.X) * 0.5f, (pa.Y + pb.Y) * 0.5f});
  }
  if (a.Phase == TouchPhase::Moved || b.Phase == TouchPhase::Moved) {
    // Local points are recomputed: moving the pivot changed them.
    const auto c1 = viewport.ScreenPointToLocalPoint(a.Position);
    const auto d1 = viewport.ScreenPointToLocalPoint(b.Position);
    const auto c0 = viewport.ScreenPointToLocalPoint(
        Vec2{a.Position.X - a.DeltaPosition.X, a.Position.Y - a.DeltaPosition.Y});
    const auto e0 = viewport.ScreenPointToLocalPoint(
        Vec2{b.Position.X - b.DeltaPosition.X, b.Position.Y - b.DeltaPosition.Y});
    const float d0 = std::hypot(c0->X - e0->X, c0->Y - e0->Y);
    const float dNow = std::hypot(c1->X - d1->X, c1->Y - d1->Y);
    const float change = dNow - d0;
    // An unchanged distance needs no refresh, and the negated test turns away a NaN as well as a
    // zero divisor.
    if (change == 0 || std::isnan(change) || !(d0 > 0)) return;
    // Both distances are in the same local units, so their ratio is the zoom: 200 to 220 at scale
    // 10 gives 11.
    paintView.Scale(dNow * viewport.Scale() / d0);
  }
}

void PaintScrollInput::Desktop(const platform::Input& input, double dt) {
  auto& viewport = paintView.Viewport();
  for (const auto& wheel : input.Wheel()) {
    if (!BodyRect.Contains(wheel.Position)) continue;
    const auto position = viewport.ScreenPointToPosition(wheel.Position);
    if (!position || !viewport.InsidePicture(*position)) continue;
    // The pivot must move before the scaling, which works about it. The position is converted anew
    // for each notch event because the one before may have moved the picture.
    viewport.SetPivotAt(*position);
    // Steps multiply: an amount of 2 zooms by 1.21 and -1 by about 0.91, so equal turns back and
    // forth cancel out unless a limit cuts in.
    paintView.Scale(viewport.Scale() * std::pow(WheelZoomStep, wheel.Amount));
  }
  for (const auto& pan : input.Pans()) {
    // The last delta is applied before the pan ends, so an ending pan still counts its final
    // movement.
    viewport.Drag(pan.Delta, static_cast<float>(dt));
    if (pan.Ended) viewport.EndDrag();
    paintView.Refresh(false);
  }
}

}  // namespace tinfold::game
