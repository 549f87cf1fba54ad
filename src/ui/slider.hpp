#pragma once

#include "ui/event.hpp"
#include "ui/selectable.hpp"

namespace tinfold::ui {

class SceneObject;

// A horizontal value control, left to right. A press or drag anywhere on it sets
// the value from the finger's position; Fill (stretched from the left) and Handle
// follow the value.
class Slider : public Selectable, public DragHandler {
 public:
  float MinValue = 0;
  float MaxValue = 1;
  bool WholeNumbers = false;
  SceneObject* Fill = nullptr;
  SceneObject* Handle = nullptr;
  // How far the ends of the value's travel lie inside the control's edges (a knob's
  // radius, so the knob stays within the control's rectangle at either end).
  float HandleInset = 0;
  Event<float> OnValueChanged;

  float Value() const { return value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  const char* KindName() const override { return "slider"; }
  // A scripted press moves the value one step up (wrapping to the minimum).
  void Press() override;

 protected:
  void Awake() override;

 private:
  void Set(float v, bool notify);
  void FromScreen(Vec2 screen);
  void ShowValue();
  float value = 0;
};

}  // namespace tinfold::ui
