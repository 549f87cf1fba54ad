#include "controls/toggle_ex.hpp"

#include "ui/scene_object.hpp"
#include "ui/toggle.hpp"

namespace tinfold::controls {

void ToggleEx::Show(bool isOn) {
  if (normal) normal->SetActive(!isOn);
  if (active) active->SetActive(isOn);
}

void ToggleEx::Start() {
  if (!toggle) toggle = Owner().GetComponent<ui::Toggle>();
  // A toggle already on at start shows its active look at once.
  Show(toggle && toggle->IsOn());
}

void ToggleEx::Update(double) {
  // Follows the state each frame, so changes made without notifying show too.
  if (toggle) Show(toggle->IsOn());
}

}  // namespace tinfold::controls
