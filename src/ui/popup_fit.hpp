#pragma once

#include "ui/component.hpp"
#include "ui/geometry.hpp"
#include "ui/scene_object.hpp"
#include "ui/stage.hpp"

namespace tinfold::ui {

// Keeps a popup's panel at PopupScale for the screen it is on, through every resize.
class PopupFit final : public Component {
 public:
  // Applies the scale now (also before the first frame) and remembers the screen.
  void Fit() {
    Stage* stage = GetStage();
    if (!stage) return;
    fittedFor = stage->ScreenSize();
    const float s = PopupScale(fittedFor, Owner().Rect().SizeDelta);
    Owner().Rect().LocalScale = {s, s};
  }

 protected:
  void Awake() override { Fit(); }
  void Update(double) override {
    Stage* stage = GetStage();
    if (stage && !(stage->ScreenSize() == fittedFor)) Fit();
  }

 private:
  Vec2 fittedFor;
};

}  // namespace tinfold::ui
