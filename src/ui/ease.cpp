/*
 * Maps a clamped progress value through the chosen easing curve, computed directly with no stored
 * state.
 */
#include "ui/ease.hpp"

#include <algorithm>
#include <cmath>

namespace tinfold::ui {

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float halfPi = 1.57079632679f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * halfPi);
    case Ease::OutSine:
      return std::sin(t * halfPi);
    case Ease::InOutSine:
      return -(std::cos(2 * halfPi * t) - 1) / 2;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = 1 - t;
      return 1 - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      // Both halves meet at 0.5: 16 * 0.5^5 on this side, 1 - 1/2 on the other.
      if (t < 0.5f) return 16 * t * t * t * t * t;
      const float u = -2 * t + 2;
      return 1 - u * u * u * u * u / 2;
    }
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    // Rises past 1 to about 1.1 near t = 0.58, then settles back to 1, so callers must accept
    // values above 1.
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      const float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

}  // namespace tinfold::ui
