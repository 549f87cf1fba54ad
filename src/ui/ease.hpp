#pragma once

namespace tinfold::ui {

// The standard easing curves (Penner's), mapping progress 0..1 to 0..1.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuint,
  OutQuint,
  InOutQuint,
  OutQuad,
  OutBack,  // a small overshoot: popups that pop in
};

float Evaluate(Ease ease, float t);

}  // namespace tinfold::ui
