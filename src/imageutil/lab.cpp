/*
 * Converts packed sRGB colours to L*a*b* and back in single precision. FromRGB reads linear
 * channel values from a shared 256-entry table, mixes them into XYZ relative to the white point,
 * then applies LabF. ToRGB undoes those steps in reverse order and ends in bytes.
 */
#include "imageutil/lab.hpp"

#include <array>
#include <cmath>

namespace tinfold::imageutil {

namespace {

float SrgbToLinear(int channel) {
  float v = static_cast<float>(channel) / 255.0f;
  return v > 0.04045f ? std::pow((v + 0.055f) / 1.055f, 2.4f) : v / 12.92f;
}

// The curve has only 256 inputs; the table holds exactly what the formula gives.
const std::array<float, 256>& LinearTable() {
  // Built once, on the first call; the language makes this initialisation thread-safe.
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = SrgbToLinear(c);
    return t;
  }();
  return table;
}

float LabF(float t) {
  return t > 0.008856f ? std::pow(t, 0.33333334f) : 7.787037f * t + 0.13793103f;
}

float LabFInverse(float t) {
  return t > 0.206966f ? t * t * t : (t - 0.13793103f) / 7.787037f;
}

int LinearToByte(float v) {
  float s = v > 0.0031308f ? 1.055f * std::pow(v, 0.41666666f) - 0.055f : 12.92f * v;
  // L*a*b* values outside the sRGB gamut end up beyond 0..1 and are clamped here.
  if (s >= 1.0f) return 255;
  if (s <= 0.0f) return 0;
  // Truncation gives 256 equal steps: 0.5 becomes 128, and s < 1 keeps the result at most 255.
  return static_cast<int>(s * 256.0f);
}

}  // namespace

float Lab::Linear(int channel) {
  // The mask keeps the index inside the table, so 256 reads entry 0.
  return LinearTable()[static_cast<std::size_t>(channel & 0xFF)];
}

Lab Lab::FromRGB(PackedColor rgb) {
  const auto& lin = LinearTable();
  const float r = lin[static_cast<std::size_t>(RedOf(rgb))];
  const float g = lin[static_cast<std::size_t>(GreenOf(rgb))];
  const float b = lin[static_cast<std::size_t>(BlueOf(rgb))];
  const float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f;
  const float y = 0.2126729f * r + 0.7151522f * g + 0.072175f * b;
  const float z = (0.0193339f * r + 0.119192f * g + 0.9503041f * b) / 1.08883f;
  const float fx = LabF(x);
  const float fy = LabF(y);
  const float fz = LabF(z);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

PackedColor Lab::ToRGB() const {
  const float fy = (L + 16.0f) / 116.0f;
  const float fx = a / 500.0f + fy;
  const float fz = fy + b / -200.0f;
  const float x = LabFInverse(fx) * 0.95047f;
  const float y = LabFInverse(fy);
  const float z = LabFInverse(fz) * 1.08883f;
  const float r = 3.2404542f * x - 1.5371385f * y - 0.4985314f * z;
  const float g = -0.969266f * x + 1.8760108f * y + 0.041556f * z;
  const float bl = 0.0556434f * x - 0.2040259f * y + 1.0572252f * z;
  return PackColor(LinearToByte(r), LinearToByte(g), LinearToByte(bl));
}

}  // namespace tinfold::imageutil
