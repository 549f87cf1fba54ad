/*
 * Turns finger positions and scripted presses into a number within a range, and shows it by moving
 * the anchors of two objects. Every change goes through Set, which limits and stores the value,
 * then lays the parts out, and tells listeners last, so they already see the new state.
 */
#include "ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "ui/scene_object.hpp"

namespace tinfold::ui {

void Slider::Awake() {
  Selectable::Awake();
  ShowValue();
}

float Slider::NormalizedValue() const {
  if (MaxValue == MinValue) return 0;
  return std::clamp((value - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(MinValue + (MaxValue - MinValue) * t);
}
void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::Set(float v, bool notify) {
  // std::clamp needs its bounds in order, so the ends are sorted in case MinValue is the larger.
  v = std::clamp(v, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
  if (WholeNumbers) v = std::nearbyint(v);
  if (v == value) {
    // The range may have changed under an unchanged value, so the parts are still laid out,
    // without an event.
    ShowValue();
    return;
  }
  value = v;
  ShowValue();
  if (notify) OnValueChanged.Invoke(value);
}

void Slider::ShowValue() {
  const float t = NormalizedValue();
  if (Fill) {
    auto& r = Fill->Rect();
    r.AnchorMin = {0, 0};
    r.AnchorMax = {t, 1};
    r.SizeDelta = {0, 0};
    r.AnchoredPosition = {0, 0};
  }
  if (Handle) {
    auto& r = Handle->Rect();
    r.AnchorMin = {t, 0.5f};
    r.AnchorMax = {t, 0.5f};
    // Shifts inward at both ends: with an inset of 20, +20 at t = 0, 0 at 0.5 and -20 at 1.
    r.AnchoredPosition = {HandleInset * (1 - 2 * t), 0};
  }
}

void Slider::FromScreen(Vec2 screen) {
  if (!IsInteractable()) return;
  auto local = Owner().Rect().ScreenToLocal(screen);
  if (!local) return;
  const Rect r = Owner().Rect().LocalRect();
  // Matches the handle's travel in ShowValue: width 400 and inset 20 leave 360, so a touch 110
  // from the left gives 0.25.
  const float travel = r.Width - 2 * HandleInset;
  if (travel <= 0) return;
  SetNormalizedValue(std::clamp((local->X - r.X - HandleInset) / travel, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  FromScreen(e.Position);
}

void Slider::OnDrag(const PointerEvent& e) {
  FromScreen(e.Position);
}

void Slider::Press() {
  if (!IsInteractable()) return;
  const float step = WholeNumbers ? 1 : (MaxValue - MinValue) / 10;
  // The small tolerance lets a sum that rounding pushed just past MaxValue still land on the
  // maximum before wrapping.
  SetValue(value + step > MaxValue + 1e-6f ? MinValue : value + step);
}

}  // namespace tinfold::ui
