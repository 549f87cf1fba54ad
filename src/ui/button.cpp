/*
 * Turns clicks and code-driven presses into button events and toggle state changes, ignoring both
 * while the control isn't interactable. Toggle changes go through Set, which asks the group to
 * switch its other members off. The group writes their state directly, so its changes bypass Set
 * and its keep-one-on check.
 */
#include "ui/button.hpp"

#include <algorithm>

#include "ui/scene_object.hpp"
#include "ui/toggle.hpp"

namespace tinfold::ui {

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) OnClick.Invoke();
}

void Button::Press() {
  if (IsInteractable()) OnClick.Invoke();
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowCheckmark();
}

void Toggle::OnDestroy() {
  // Leaving the group removes its raw pointer to this toggle before the object goes away.
  SetGroup(nullptr);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
  if (group == newGroup) return;
  if (group) group->Unregister(*this);
  group = newGroup;
  if (group) {
    group->Register(*this);
    // A toggle that joins while on wins: members already on go off, without events.
    if (isOn) group->NotifyToggleOn(*this, false);
  }
}

void Toggle::SetIsOn(bool value) {
  Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
  Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
  // The last toggle on in a group that must keep one stays on.
  if (!value && isOn && group && !group->AllowSwitchOff && group->ActiveToggle() == this) {
    return;
  }
  // An unchanged value refreshes the checkmark but raises no event.
  if (isOn == value) {
    ShowCheckmark();
    return;
  }
  isOn = value;
  // With A on, turning B on raises A's false event before B's true.
  if (isOn && group) group->NotifyToggleOn(*this, notify);
  ShowCheckmark();
  if (notify) OnValueChanged.Invoke(isOn);
}

void Toggle::ShowCheckmark() {
  if (Checkmark) Checkmark->SetActive(isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  Press();
}

void Toggle::Press() {
  if (IsInteractable()) SetIsOn(!isOn);
}

void ToggleGroup::Register(Toggle& toggle) {
  if (std::find(toggles.begin(), toggles.end(), &toggle) == toggles.end()) {
    toggles.push_back(&toggle);
  }
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase(toggles, &toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  for (Toggle* other : toggles) {
    if (other == &toggle || !other->isOn) continue;
    other->isOn = false;
    other->ShowCheckmark();
    if (notify) other->OnValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : toggles) {
    if (t->isOn) return t;
  }
  return nullptr;
}

// Applies even when AllowSwitchOff is false.
void ToggleGroup::SetAllTogglesOff(bool notify) {
  for (Toggle* t : toggles) {
    if (!t->isOn) continue;
    t->isOn = false;
    t->ShowCheckmark();
    if (notify) t->OnValueChanged.Invoke(false);
  }
}

}  // namespace tinfold::ui
