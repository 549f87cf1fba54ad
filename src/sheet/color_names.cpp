#include "sheet/color_names.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace tinfold::sheet {

namespace {

struct Hsl {
  double H;       // degrees, 0 to 360
  double S;       // 0 to 1
  double L;       // 0 to 1
  double Chroma;  // the channels' spread, 0 to 1
};

Hsl ToHsl(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8) {
  const double r = r8 / 255.0, g = g8 / 255.0, b = b8 / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const double l = (hi + lo) / 2;
  const double d = hi - lo;
  if (d < 1e-9) return {0, 0, l, 0};
  const double s = d / (1 - std::abs(2 * l - 1));
  double h = 0;
  if (hi == r) {
    h = std::fmod((g - b) / d + 6, 6);
  } else if (hi == g) {
    h = (b - r) / d + 2;
  } else {
    h = (r - g) / d + 4;
  }
  return {h * 60, s, l, d};
}

// The hue families by the upper end of their range, in degrees.
struct Family {
  double Upto;
  const char* Name;
};
constexpr std::array<Family, 11> Families{{{15, "red"},
                                           {45, "orange"},
                                           {70, "yellow"},
                                           {85, "lime"},
                                           {160, "green"},
                                           {175, "teal"},
                                           {190, "cyan"},
                                           {255, "blue"},
                                           {290, "purple"},
                                           {330, "magenta"},
                                           {360, "red"}}};

}  // namespace

std::string ColorName(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const Hsl c = ToHsl(r, g, b);
  // Nearly grey (the channels close together, or a hue too faint to see at the ends of
  // the lightness): the lightness alone names it.
  if (c.Chroma < 0.08 || c.S < 0.12 || c.L < 0.06 || c.L > 0.96) {
    if (c.L < 0.12) return "black";
    if (c.L < 0.35) return "dark grey";
    if (c.L < 0.65) return "grey";
    if (c.L < 0.9) return "light grey";
    return "white";
  }
  std::string name = "red";
  for (const auto& f : Families) {
    if (c.H < f.Upto) {
      name = f.Name;
      break;
    }
  }
  // Dark oranges and yellows, and dull dark reds, are what people call brown; light reds
  // and magentas pink.
  if (((name == "orange" || name == "yellow") && c.L < 0.4) ||
      (name == "red" && c.S < 0.5 && c.L < 0.45)) {
    name = "brown";
  } else if (name == "magenta" && c.L < 0.4) {
    name = "purple";  // a dark magenta is what people call purple
  } else if ((name == "red" || name == "magenta") && c.L > 0.7) {
    name = "pink";
  }
  if (c.L < 0.3) return "dark " + name;
  if (c.L > 0.72 && name != "pink") return "light " + name;
  return name;
}

std::string HexColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  constexpr char Digits[] = "0123456789ABCDEF";
  std::string hex = "#";
  for (std::uint8_t v : {r, g, b}) {
    hex += Digits[v >> 4];
    hex += Digits[v & 15];
  }
  return hex;
}

}  // namespace tinfold::sheet
