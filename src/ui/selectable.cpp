/*
 * Turns pointer presses into a tint on the target graphic. Pointer down and up only change the
 * pressed flag; Update combines it with the interactable check and writes StateTint, so a canvas
 * group switched off during a press shows at the next Update.
 */
#include "ui/selectable.hpp"

#include <algorithm>

#include "ui/canvas_group.hpp"
#include "ui/graphic.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::ui {

bool Selectable::IsInteractable() const {
  if (!Interactable || !IsActiveAndEnabled()) return false;
  // The walk starts at the owner itself, so a group on the same object counts too.
  for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
    if (auto* g = o->GetComponent<CanvasGroup>();
        g && g->IsActiveAndEnabled() && !g->Interactable) {
      return false;
    }
  }
  return true;
}

bool Selectable::HitTest(float x, float y) const {
  Rect r = Owner().Rect().LocalRect();
  // Small controls get a generous touch area centred on them.
  const float growX = std::max(0.0f, MinTouchSize - r.Width) * 0.5f;
  // With a minimum of 120, a 40 by 200 control grows 40 on the left and right and nothing in
  // height.
  const float growY = std::max(0.0f, MinTouchSize - r.Height) * 0.5f;
  r = {r.X - growX, r.Y - growY, r.Width + 2 * growX, r.Height + 2 * growY};
  return r.Contains({x, y});
}

void Selectable::Awake() {
  if (!TargetGraphic) TargetGraphic = Owner().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  if (IsInteractable()) pressed = true;
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed = false;
}

void Selectable::Update(double) {
  if (!TargetGraphic) return;
  TargetGraphic->StateTint = !IsInteractable() ? DisabledColor
                             : pressed         ? PressedColor
                                               : NormalColor;
}

}  // namespace tinfold::ui
