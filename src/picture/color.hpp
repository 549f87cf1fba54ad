#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tinfold::picture {

// A palette colour as the game keeps it in memory: four floats in 0..1, black unless set
// (the screens' drawing colour, `platform::Color`, is white unless set).
struct PaletteColor {
  float R = 0.0f;
  float G = 0.0f;
  float B = 0.0f;
  float A = 1.0f;

  bool operator==(const PaletteColor&) const = default;
};

// A colour as the files and images store it.
struct ByteColor {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;

  bool operator==(const ByteColor&) const = default;
};

// c / 255 in single precision, so 255 gives exactly 1.
inline float ByteToChannel(std::uint8_t c) {
  return static_cast<float>(c) / 255.0f;
}

// Clamp to 0..1, times 255, nearest integer with halves to even (the default
// rounding mode), all in single precision: every caller gets the same byte.
inline std::uint8_t ChannelToByte(float v) {
  // NaN compares false both ways and lands on 0 instead of poisoning the cast.
  float clamped = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
  return static_cast<std::uint8_t>(std::nearbyint(clamped * 255.0f));
}

inline PaletteColor ToColor(ByteColor c) {
  return PaletteColor{ByteToChannel(c.R), ByteToChannel(c.G), ByteToChannel(c.B), 1.0f};
}

inline ByteColor ToByteColor(const PaletteColor& c) {
  return ByteColor{ChannelToByte(c.R), ChannelToByte(c.G), ChannelToByte(c.B)};
}

// The grey of an unpainted cell: 0.299 R + 0.587 G first, then + 0.114 B, in single
// precision, rounded halves to even and limited to 0..255.
inline std::uint8_t Grayscale(ByteColor c) {
  float sum = 0.299f * static_cast<float>(c.R) + 0.587f * static_cast<float>(c.G);
  sum = sum + 0.114f * static_cast<float>(c.B);
  float rounded = std::nearbyint(sum);
  return static_cast<std::uint8_t>(std::clamp(rounded, 0.0f, 255.0f));
}

// Relative luminance of an sRGB colour, which contrast ratios are defined on.
inline double RelativeLuminance(const PaletteColor& c) {
  auto linear = [](float v) {
    const double x = std::clamp(static_cast<double>(v), 0.0, 1.0);
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.R) + 0.7152 * linear(c.G) + 0.0722 * linear(c.B);
}

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
inline double ContrastRatio(const PaletteColor& a, const PaletteColor& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least contrast a colour's number keeps on it.
inline constexpr double MinNumberContrast = 4.5;

// The ink of a colour's number on a button of that colour: the soft dark grey or white,
// whichever stands further from it; mid-tones where neither reaches MinNumberContrast get
// black, which always does there. The colour's alpha is kept.
inline PaletteColor NumberInk(const PaletteColor& color) {
  constexpr float Dark = 0.2f;
  const double onDark = ContrastRatio(color, {Dark, Dark, Dark, 1});
  const double onWhite = ContrastRatio(color, {1, 1, 1, 1});
  float grey = onDark >= onWhite ? Dark : 1.0f;
  if (std::max(onDark, onWhite) < MinNumberContrast) grey = 0;
  return PaletteColor{grey, grey, grey, color.A};
}

}  // namespace tinfold::picture
