/*
 * Moves Content by its anchored position in answer to drags, wheel steps, glides and direct
 * position changes. Drag handlers compute the position from where the drag began; LateUpdate
 * measures the speed during the drag and uses it for the glide after release. CalculateOffset
 * supplies the correction that brings the content back to the view's edges, which each kind of
 * movement applies in its own way. Change events come from LateUpdate alone, which compares the
 * normalised position with the last one reported, whatever caused the move.
 */
#include "ui/scroll_rect.hpp"

#include <cmath>
#include <limits>

#include "ui/scene_object.hpp"

namespace tinfold::ui {

// The result keeps the sign and stays below viewSize. In a view of 1000, dragging 100 too far
// shows about 52, and 1000 too far about 355.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// The caller keeps velocity between steps; it is both read and updated here. A step without time
// leaves both position and velocity alone.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  if (dt <= 0) return current;
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (output > target)) {
    output = target;
    // output equals target by now, so the speed becomes 0 and the spring rests.
    velocity = (output - target) / dt;
  }
  return output;
}

SceneObject* ScrollRect::View() const {
  return Viewport ? Viewport : &Owner();
}

bool ScrollRect::HitTest(float x, float y) const {
  // The whole area takes drags, also where the content leaves it empty.
  return Owner().Rect().LocalRect().Contains({x, y});
}

void ScrollRect::OnEnable() {
  dragging = false;
  dragPointer = -1;
  velocity = {};
}

void ScrollRect::OnDisable() {
  dragging = false;
  dragPointer = -1;
  velocity = {};
}

Rect ScrollRect::ViewBounds() const {
  return View()->Rect().LocalRect();
}

Rect ScrollRect::ContentBounds() const {
  if (!Content) return {};
  // Content in the viewport's space (it is the viewport's child).
  Rect bounds = TransformBounds(Content->Rect().LocalToParent(), Content->Rect().LocalRect());
  // Content smaller than the view behaves as if it filled it, aligned by its pivot.
  const Rect view = ViewBounds();
  // A content 300 wide in a view of 400 with pivot 0.5 is widened by 50 on each side. Without
  // this, a short content would always miss one edge and CalculateOffset would never come to rest
  // at 0.
  const Vec2 pivot = Content->Rect().Pivot;
  if (bounds.Width < view.Width) {
    bounds.X -= (view.Width - bounds.Width) * pivot.X;
    bounds.Width = view.Width;
  }
  if (bounds.Height < view.Height) {
    bounds.Y -= (view.Height - bounds.Height) * pivot.Y;
    bounds.Height = view.Height;
  }
  return bounds;
}

// Returns what must be added after a move by delta so that the content covers the view again, or 0
// if it does. With the view starting at 0 and the content at 30, the X offset is -30.
// ContentBounds is at least as large as the view, so only one edge per axis can fall short.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (Movement == MovementType::Unrestricted || !Content) return offset;
  const Rect view = ViewBounds();
  const Rect content = ContentBounds();
  const Vec2 min = content.Min() + delta, max = content.Max() + delta;
  if (Horizontal) {
    if (min.X > view.X) {
      offset.X = view.X - min.X;
    } else if (max.X < view.X + view.Width) {
      offset.X = view.X + view.Width - max.X;
    }
  }
  if (Vertical) {
    if (max.Y < view.Y + view.Height) {
      offset.Y = view.Y + view.Height - max.Y;
    } else if (min.Y > view.Y) {
      offset.Y = view.Y - min.Y;
    }
  }
  return offset;
}

Vec2 ScrollRect::ContentPosition() const {
  return Content ? Content->Rect().AnchoredPosition : Vec2{};
}

// An axis that is switched off keeps its present value, so callers may pass a full position.
void ScrollRect::SetContentPosition(Vec2 position) {
  if (!Content) return;
  auto& r = Content->Rect();
  if (!Horizontal) position.X = r.AnchoredPosition.X;
  if (!Vertical) position.Y = r.AnchoredPosition.Y;
  r.AnchoredPosition = position;
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  // The first finger keeps the drag; a second one is ignored until it ends.
  if (dragging || !IsActiveAndEnabled()) return;
  // From where the finger came down, so the content stays under it.
  auto local = View()->Rect().ScreenToLocal(e.PressPosition);
  if (!local) return;
  dragging = true;
  dragPointer = e.FingerId;
  pointerStart = *local;
  contentStart = ContentPosition();
  // Touching a gliding content stops it.
  velocity = {};
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  if (!dragging || e.FingerId != dragPointer) return;
  auto local = View()->Rect().ScreenToLocal(e.Position);
  if (!local) return;
  // Computed from the start of the drag rather than added up per event, so errors do not
  // accumulate.
  Vec2 position = contentStart + (*local - pointerStart);
  // The bounds are measured where the content is now, so the wanted position is passed as a
  // difference from the current one.
  const Vec2 offset = CalculateOffset(position - ContentPosition());
  position = position + offset;
  // The content was just put back at the edge; the rubber part is now given back. In a view of
  // 1000, an offset of -100 gives RubberDelta of about -52, so the content ends 52 past the edge.
  if (Movement == MovementType::Elastic) {
    const Rect view = ViewBounds();
    if (offset.X != 0) position.X -= RubberDelta(offset.X, view.Width);
    if (offset.Y != 0) position.Y -= RubberDelta(offset.Y, view.Height);
  }
  SetContentPosition(position);
}

// Both start values are replaced together; changing only one would shift the content at the next
// OnDrag.
void ScrollRect::RebaseDrag(Vec2 screenPixel) {
  auto local = View()->Rect().ScreenToLocal(screenPixel);
  if (!dragging || !local) return;
  pointerStart = *local;
  contentStart = ContentPosition();
}

// velocity is left as LateUpdate last measured it, which is what starts the glide.
void ScrollRect::OnEndDrag(const PointerEvent& e) {
  if (e.FingerId != dragPointer) return;
  dragging = false;
  dragPointer = -1;
}

void ScrollRect::OnScroll(const platform::WheelStep& step) {
  if (!Content) return;
  // A positive step lowers the content and so moves the view toward its top.
  Vec2 delta{0, -step.Amount};
  // A horizontal-only area scrolls sideways with the wheel.
  if (!Vertical) delta = {step.Amount, 0};
  Vec2 position = ContentPosition() + delta * ScrollSensitivity;
  // Elastic areas are stopped at the edge here too, so the wheel does not stretch them.
  if (Movement == MovementType::Clamped || Movement == MovementType::Elastic) {
    position = position + CalculateOffset(position - ContentPosition());
  }
  SetContentPosition(position);
}

void ScrollRect::LateUpdate(double dtIn) {
  if (!Content) return;
  const float dt = static_cast<float>(dtIn);
  const Vec2 offset = CalculateOffset({});
  if (!dragging && dt > 0 &&
      (offset.X != 0 || offset.Y != 0 || velocity.X != 0 || velocity.Y != 0)) {
    Vec2 position = ContentPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = axis == 0 ? velocity.X : velocity.Y;
      float& p = axis == 0 ? position.X : position.Y;
      const float off = axis == 0 ? offset.X : offset.Y;
      // Each axis is handled alone: one can spring back from its edge while the other still
      // glides.
      if (Movement == MovementType::Elastic && off != 0) {
        p = SmoothDamp(p, p + off, v, Elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (Inertia) {
        // The power of dt makes the slowdown independent of the frame rate: at a rate of 0.135, a
        // speed of 1000 falls to 135 after a second, however many frames that took.
        v *= std::pow(DecelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    if (Movement == MovementType::Clamped) {
      position = position + CalculateOffset(position - ContentPosition());
    }
    // The fling ends once it is slow on both axes (not while springing back).
    if (StopSpeed > 0 && offset.X == 0 && offset.Y == 0 && std::fabs(velocity.X) < StopSpeed &&
        std::fabs(velocity.Y) < StopSpeed) {
      velocity = {};
    }
    SetContentPosition(position);
  }
  if (dragging && Inertia && dt > 0 && hasPrevious) {
    const Vec2 now = (ContentPosition() - previousPosition) / dt;
    // Blends the measured speed in over several frames: a frame of 0.02 s counts for 20 percent,
    // one of 0.1 s or more replaces the old value. Holding the finger still before release
    // therefore lets the speed fade.
    const float k = std::min(1.0f, dt * 10);
    velocity = velocity + (now - velocity) * k;
  }
  // Stored in every frame with a Content, dragged or not, so the first measurement of a drag does
  // not span earlier movement.
  previousPosition = ContentPosition();
  hasPrevious = true;
  const Vec2 normalized = NormalizedPosition();
  // lastNormalized starts at -1 on both axes, outside the normal range, so the first frame
  // normally reports a position.
  if (normalized != lastNormalized) {
    lastNormalized = normalized;
    OnValueChanged.Invoke(normalized);
  }
}

Vec2 ScrollRect::NormalizedPosition() {
  if (!Content) return {};
  const Rect view = ViewBounds();
  const Rect content = ContentBounds();
  auto axis = [](float viewMin, float contentMin, float viewSize, float contentSize) {
    // Content that fits has no range to divide by, so the result is just one end or the other.
    if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
    // With a view of 400 at 0 and a content of 1000, a content minimum of -600 gives 1 and a
    // minimum of 0 gives 0. Stretching past an edge gives values outside 0..1.
    return (viewMin - contentMin) / (contentSize - viewSize);
  };
  return {axis(view.X, content.X, view.Width, content.Width),
          axis(view.Y, content.Y, view.Height, content.Height)};
}

void ScrollRect::SetAxisNormalized(int axis, float value) {
  if (!Content) return;
  const Rect view = ViewBounds();
  const Rect content = ContentBounds();
  const float viewMin = axis == 0 ? view.X : view.Y;
  const float hidden = axis == 0 ? content.Width - view.Width : content.Height - view.Height;
  const float contentMin = axis == 0 ? content.X : content.Y;
  const float wantedMin = viewMin - value * hidden;
  auto& r = Content->Rect();
  if (axis == 0) {
    r.AnchoredPosition.X += wantedMin - contentMin;
  } else {
    r.AnchoredPosition.Y += wantedMin - contentMin;
  }
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  SetAxisNormalized(0, position.X);
  SetAxisNormalized(1, position.Y);
  // Otherwise a running glide would carry the content away from the position just set.
  velocity = {};
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetAxisNormalized(1, y);
  // Only this axis stops; a horizontal glide goes on.
  velocity.Y = 0;
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetAxisNormalized(0, x);
  velocity.X = 0;
}

}  // namespace tinfold::ui
