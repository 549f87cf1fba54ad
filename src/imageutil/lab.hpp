#pragma once

#include "imageutil/color_map.hpp"

namespace tinfold::imageutil {

// A colour in CIE L*a*b* (D65 white), single precision throughout so that every
// implementation of the same arithmetic picks the same nearest colours.
struct Lab {
  float L = 0;
  float a = 0;
  float b = 0;

  Lab() = default;
  Lab(float l, float aStar, float bStar) : L(l), a(aStar), b(bStar) {}

  static Lab FromRGB(PackedColor rgb);
  PackedColor ToRGB() const;

  // The sRGB channel byte as a linear value 0..1 (the first step of FromRGB).
  static float Linear(int channel);

  Lab operator+(const Lab& o) const { return {L + o.L, a + o.a, b + o.b}; }
  Lab operator*(float f) const { return {L * f, a * f, b * f}; }
  Lab operator/(float f) const { return {L / f, a / f, b / f}; }
  bool operator==(const Lab&) const = default;
};

}  // namespace tinfold::imageutil
