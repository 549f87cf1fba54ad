#pragma once

#include "ui/component.hpp"
#include "ui/geometry.hpp"
#include "ui/pointer_events.hpp"

namespace tinfold::ui {

class Graphic;

// The base of the controls a finger presses: interactable or not, a pressed look
// on the target graphic, and a touch area of at least MinTouchSize local units
// each way around the object's rectangle.
class Selectable : public Component, public PointerHandler {
 public:
  bool Interactable = true;
  Graphic* TargetGraphic = nullptr;  // defaults to a graphic on the same object
  float MinTouchSize = 120;
  Color NormalColor{1, 1, 1, 1};
  Color PressedColor{0.86f, 0.86f, 0.90f, 1};
  Color DisabledColor{0.78f, 0.78f, 0.80f, 0.55f};

  // Interactable, and no canvas group above says otherwise.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed; }
  bool HitTest(float x, float y) const override;

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  // A short name of the control's kind for tools ("button", "toggle", ...).
  virtual const char* KindName() const { return "control"; }
  // What a scripted "press" does: the control's own tap.
  virtual void Press() {}

 protected:
  void Awake() override;
  void Update(double dt) override;

 private:
  bool pressed = false;
};

}  // namespace tinfold::ui
