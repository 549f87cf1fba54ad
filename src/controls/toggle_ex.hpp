#pragma once

#include "ui/component.hpp"

namespace tinfold::ui {
class Toggle;
class SceneObject;
}  // namespace tinfold::ui

namespace tinfold::controls {

// The two looks of a toggle: `active` while it is on, `normal` while it is off.
class ToggleEx : public ui::Component {
 public:
  ui::SceneObject* normal = nullptr;
  ui::SceneObject* active = nullptr;
  ui::Toggle* toggle = nullptr;  // defaults to the toggle on the same object

 protected:
  void Start() override;
  void Update(double dt) override;

 private:
  void Show(bool isOn);
};

}  // namespace tinfold::controls
