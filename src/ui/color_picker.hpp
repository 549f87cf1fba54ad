#pragma once

#include <memory>

#include "platform/graphics.hpp"
#include "ui/component.hpp"
#include "ui/event.hpp"
#include "ui/geometry.hpp"
#include "ui/pointer_events.hpp"

namespace tinfold::ui {

struct Hsv {
  float H = 0, S = 0, V = 0;  // all 0..1
};
Hsv RgbToHsv(Color c);
Color HsvToRgb(Hsv hsv, float alpha = 1);

// Edits one colour: a saturation × brightness square for the current hue above a
// hue bar. Alpha is kept as set.
class ColorPicker : public Component, public PointerHandler, public DragHandler {
 public:
  float HueBarHeight = 120;  // local units, at the bottom of the rectangle
  float Gap = 40;
  Event<Color> OnValueChanged;

  Color CurrentColor() const { return HsvToRgb(hsv, alpha); }
  void SetCurrentColor(Color color);  // without notifying
  Hsv CurrentHsv() const { return hsv; }

  Rect SquareRect() const;
  Rect HueRect() const;

  void Draw(DrawContext& ctx) override;
  bool HitTest(float x, float y) const override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  void Pick(Vec2 screen, bool begin);

  Hsv hsv;
  float alpha = 1;
  int dragArea = 0;  // 1 square, 2 hue bar
};

}  // namespace tinfold::ui
