/*
 * Turns a frame's input into calls on handler components. Process matches a touch to its stored
 * Finger by id: Began hit-tests the tree and fixes the press and drag targets, Moved starts and
 * continues a drag, and Ended releases and may click, after which the finger is erased. The
 * targets stay fixed for the finger's life, wherever it moves. Touches and wheel scrolling go to
 * the input scene, while keys, typed text, wheel steps and pans go to the SceneInputHandlers of
 * the active scene.
 */
#include "ui/event_system.hpp"

#include <algorithm>

#include "ui/canvas_group.hpp"
#include "ui/rect_mask.hpp"
#include "ui/scene.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::ui {

namespace {

// Climbs from the hit object through its parents, so a touch on a child without a handler reaches
// the nearest ancestor that has an enabled one. Returns the object holding the handler, or null.
template <class T>
SceneObject* FindHandler(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      if (c->IsActiveAndEnabled() && dynamic_cast<T*>(c.get())) return o;
    }
  }
  return nullptr;
}

template <class T>
void Send(SceneObject* target, const std::function<void(T&)>& call) {
  if (!target || target->IsDestroyed()) return;
  // Handlers are gathered before the first call, so one that adds components to the target does
  // not disturb the loop over them.
  std::vector<T*> handlers;
  for (const auto& c : target->Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<T*>(c.get())) handlers.push_back(h);
  }
  for (T* h : handlers) call(*h);
}

// Walks the tree in drawing order; the last object hit is the topmost.
void RaycastTree(SceneObject& o, Vec2 screen, bool blocked, SceneObject*& hit) {
  if (!o.ActiveSelf() || o.IsDestroyed()) return;
  // Once set, blocked holds for the whole subtree: a nested group with BlocksRaycasts on cannot
  // undo it.
  if (auto* group = o.GetComponent<CanvasGroup>()) {
    if (group->IsActiveAndEnabled() && !group->BlocksRaycasts) blocked = true;
  }
  if (auto* mask = o.GetComponent<RectMask>()) {
    // A point outside the mask skips the object itself as well as its children.
    if (mask->IsActiveAndEnabled() && !o.Rect().ContainsScreenPoint(screen)) return;
  }
  if (!blocked) {
    if (auto local = o.Rect().ScreenToLocal(screen)) {
      for (const auto& c : o.Components()) {
        if (c->IsActiveAndEnabled() && c->HitTest(local->X, local->Y)) {
          hit = &o;
          break;
        }
      }
    }
  }
  // Children come after their parent and overwrite hit, so a deeper object or a later sibling
  // wins.
  for (const auto& child : o.Children()) RaycastTree(*child, screen, blocked, hit);
}

}  // namespace

SceneObject* EventSystem::Raycast(Scene& scene, Vec2 screenPixel) const {
  SceneObject* hit = nullptr;
  RaycastTree(scene.Root(), screenPixel, false, hit);
  return hit;
}

// No OnPointerUp or OnEndDrag is sent, and the selected control stays. A finger still held down is
// then ignored until its next Began.
void EventSystem::Reset() {
  fingers.clear();
}

PointerEvent EventSystem::MakeEvent(const Finger& finger, const platform::Touch& touch,
                                    int touchCount) const {
  PointerEvent e;
  e.FingerId = touch.FingerId;
  e.Position = touch.Position;
  e.Delta = touch.DeltaPosition;
  e.PressPosition = finger.pressPosition;
  e.TapCount = touch.TapCount;
  e.TouchCount = touchCount;
  e.PressTarget = finger.press.Get();
  return e;
}

bool EventSystem::StillValid(const Finger& finger) const {
  // A finger whose scene lost the input (a popup opened over it) stops talking to it.
  Scene* input = scenes.InputScene();
  return input && input == finger.scene;
}

void EventSystem::Process(const platform::Input& input) {
  const int count = input.TouchCount();
  for (int i = 0; i < count; ++i) {
    const platform::Touch touch = input.GetTouch(i);
    auto it = fingers.find(touch.FingerId);
    if (touch.Phase == platform::TouchPhase::Began || it == fingers.end()) {
      if (touch.Phase == platform::TouchPhase::Began) Began(touch, count);
      it = fingers.find(touch.FingerId);
      // Still no entry means that the touch was first seen after its Began, or that no scene had
      // the input when it began.
      if (it == fingers.end()) continue;
    }
    Finger& finger = it->second;
    // Ended also passes through Moved, so a finger that jumps 20 pixels in its last step still
    // becomes a drag, if it has a drag target, and does not click. For a touch that has just begun
    // the distance is 0, so no drag starts.
    if (touch.Phase == platform::TouchPhase::Began || touch.Phase == platform::TouchPhase::Moved ||
        touch.Phase == platform::TouchPhase::Ended) {
      Moved(finger, touch, count);
    }
    if (touch.Phase == platform::TouchPhase::Ended ||
        touch.Phase == platform::TouchPhase::Cancelled) {
      Ended(finger, touch, count, touch.Phase == platform::TouchPhase::Cancelled);
      fingers.erase(touch.FingerId);
    }
  }
  // Fingers the input no longer reports (a reset of the platform's touches).
  std::erase_if(fingers, [&](const auto& entry) {
    for (int i = 0; i < count; ++i) {
      if (input.GetTouch(i).FingerId == entry.first) return false;
    }
    return true;
  });

  Scene* active = scenes.ActiveScene();
  if (!active) return;
  std::vector<SceneInputHandler*> handlers;
  active->Root().GetComponentsInChildren(handlers);
  std::erase_if(handlers, [](SceneInputHandler* h) {
    // The cast reaches the enabled state through the other base class; a handler that is not a
    // Component is kept.
    auto* c = dynamic_cast<Component*>(h);
    return c && !c->IsActiveAndEnabled();
  });
  for (const auto& key : input.Keys()) {
    if (!key.IsBack()) {
      for (auto* h : handlers) {
        // The first handler that returns true consumes the key; back presses and typed text work
        // the same way.
        if (h->OnKey(key)) break;
      }
      continue;
    }
    bool used = false;
    for (auto* h : handlers) {
      if (h->OnBack()) {
        used = true;
        break;
      }
    }
    if (!used && OnUnhandledBack) OnUnhandledBack();
  }
  if (const std::string_view typed = input.TypedText(); !typed.empty()) {
    for (auto* h : handlers) {
      if (h->OnText(typed)) break;
    }
  }
  for (const auto& step : input.Wheel()) {
    if (Scene* target = scenes.InputScene()) {
      SceneObject* over = FindHandler<ScrollHandler>(Raycast(*target, step.Position));
      Send<ScrollHandler>(over, [&](ScrollHandler& h) { h.OnScroll(step); });
    }
    // Unlike keys, a wheel step is not consumed: each handler gets it, even when a scroll area
    // under the pointer has already taken it.
    for (auto* h : handlers) h->OnWheel(step);
  }
  for (const auto& step : input.Pans()) {
    for (auto* h : handlers) h->OnPan(step);
  }
}

void EventSystem::Began(const platform::Touch& touch, int touchCount) {
  Scene* scene = scenes.InputScene();
  if (!scene) return;
  Finger finger;
  finger.scene = scene;
  finger.pressPosition = touch.Position;
  SceneObject* hit = Raycast(*scene, touch.Position);
  finger.hit = hit;
  // Press and drag targets are looked up separately, so they can differ: a touch on a button
  // inside a scroll area can press the button and drag the area.
  finger.press = FindHandler<PointerHandler>(hit);
  finger.drag = FindHandler<DragHandler>(hit);
  // The first finger chooses the selected control; a second one (a pinch) keeps it.
  if (fingers.empty()) {
    SceneObject* press = finger.press.Get();
    SceneObject* drag = finger.drag.Get();
    selected = press ? press : drag;
  }
  auto& stored = fingers[touch.FingerId] = finger;
  const PointerEvent e = MakeEvent(stored, touch, touchCount);
  Send<PointerHandler>(stored.press.Get(), [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Moved(Finger& finger, const platform::Touch& touch, int touchCount) {
  if (!StillValid(finger)) return;
  SceneObject* drag = finger.drag.Get();
  if (!drag) return;
  const PointerEvent e = MakeEvent(finger, touch, touchCount);
  if (!finger.dragging) {
    // At 11 pixels from the press point the finger is still a press; at 12 the drag starts. Once
    // dragging, coming back closer does not end it.
    if (Distance(touch.Position, finger.pressPosition) < DragThreshold) return;
    finger.dragging = true;
    Send<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(e); });
  }
  // The move that starts the drag sends OnBeginDrag and then OnDrag with the same event.
  Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Ended(Finger& finger, const platform::Touch& touch, int touchCount,
                        bool cancelled) {
  const PointerEvent e = MakeEvent(finger, touch, touchCount);
  SceneObject* press = finger.press.Get();
  // OnPointerUp goes out even when the touch was cancelled, became a drag or its scene lost the
  // input, so a control can drop its pressed look. A click needs all of those to be false.
  Send<PointerHandler>(press, [&](PointerHandler& h) { h.OnPointerUp(e); });
  if (finger.dragging) {
    Send<DragHandler>(finger.drag.Get(), [&](DragHandler& h) { h.OnEndDrag(e); });
    return;
  }
  if (cancelled || !press || !StillValid(finger)) return;
  // A tap counts only where it began: over the pressed control or one of its children.
  for (SceneObject* o = Raycast(*finger.scene, touch.Position); o; o = o->Parent()) {
    if (o == press) {
      Send<PointerHandler>(press, [&](PointerHandler& h) { h.OnPointerClick(e); });
      return;
    }
  }
}

}  // namespace tinfold::ui
