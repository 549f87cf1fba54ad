#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/graphics.hpp"

namespace tinfold::ui {

using platform::Color;
using platform::Transform2D;
using platform::Vec2;

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.X + b.X, a.Y + b.Y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.X - b.X, a.Y - b.Y};
}
inline Vec2 operator-(Vec2 a) {
  return {-a.X, -a.Y};
}
inline Vec2 operator*(Vec2 a, float k) {
  return {a.X * k, a.Y * k};
}
inline Vec2 operator/(Vec2 a, float k) {
  return {a.X / k, a.Y / k};
}
// Per-axis product, as layouts multiply sizes by pivots and anchors.
inline Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.X * b.X, a.Y * b.Y};
}
inline Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
  return {a.X + (b.X - a.X) * t.X, a.Y + (b.Y - a.Y) * t.Y};
}
inline float Length(Vec2 a) {
  return std::sqrt(a.X * a.X + a.Y * a.Y);
}
inline float Distance(Vec2 a, Vec2 b) {
  return Length(a - b);
}

// A rectangle in a layout space where y grows upwards (the toolkit's local spaces).
struct Rect {
  float X = 0, Y = 0, Width = 0, Height = 0;  // X, Y: the lower-left corner

  Vec2 Min() const { return {X, Y}; }
  Vec2 Max() const { return {X + Width, Y + Height}; }
  Vec2 Size() const { return {Width, Height}; }
  Vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
  bool Contains(Vec2 p) const {
    return p.X >= X && p.Y >= Y && p.X <= X + Width && p.Y <= Y + Height;
  }
  static Rect FromMinMax(Vec2 min, Vec2 max) {
    return {min.X, min.Y, max.X - min.X, max.Y - min.Y};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline Transform2D Rotation(float degrees) {
  const float r = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {c, s, -s, c, 0, 0};
}

inline std::optional<Transform2D> Inverse(const Transform2D& m) {
  const float det = m.A * m.D - m.B * m.C;
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  const float a = m.D / det, b = -m.B / det, c = -m.C / det, d = m.A / det;
  return Transform2D{a, b, c, d, -(a * m.Tx + c * m.Ty), -(b * m.Tx + d * m.Ty)};
}

// How much a transform enlarges lengths, on average over both axes.
inline float UniformScaleOf(const Transform2D& m) {
  return std::sqrt(std::fabs(m.A * m.D - m.B * m.C));
}

// Axis-aligned bounds of a rectangle mapped by a transform.
inline Rect TransformBounds(const Transform2D& m, const Rect& r) {
  const Vec2 corners[4] = {m.Apply({r.X, r.Y}), m.Apply({r.X + r.Width, r.Y}),
                           m.Apply({r.X, r.Y + r.Height}),
                           m.Apply({r.X + r.Width, r.Y + r.Height})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.X, c.X), std::min(lo.Y, c.Y)};
    hi = {std::max(hi.X, c.X), std::max(hi.Y, c.Y)};
  }
  return Rect::FromMinMax(lo, hi);
}

inline std::optional<platform::RectF> Intersect(const std::optional<platform::RectF>& a,
                                                const platform::RectF& b) {
  if (!a) return b;
  const float x0 = std::max(a->X, b.X), y0 = std::max(a->Y, b.Y);
  const float x1 = std::min(a->X + a->Width, b.X + b.Width);
  const float y1 = std::min(a->Y + a->Height, b.Y + b.Height);
  return platform::RectF{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The design size every screen is laid out for, and the uniform scale that fits it.
inline constexpr Vec2 DesignSize{1280, 2272};
inline float FitScale(Vec2 screen) {
  return std::min(screen.X / DesignSize.X, screen.Y / DesignSize.Y);
}

// The scale of a centred popup's panel (design units). Upright screens keep the
// screens' rule. A landscape screen's height would shrink a popup to about half its
// portrait size, so it takes the rule of the same screen turned upright, the panel
// shrunk only as far as it must to fit.
inline float PopupScale(Vec2 screen, Vec2 panel) {
  if (screen.X <= screen.Y) return FitScale(screen);
  const float upright = std::min(screen.Y / DesignSize.X, screen.X / DesignSize.Y);
  float s = upright;
  if (panel.X > 0) s = std::min(s, screen.X * 0.96f / panel.X);
  if (panel.Y > 0) s = std::min(s, screen.Y * 0.94f / panel.Y);
  return std::max(s, FitScale(screen));
}

}  // namespace tinfold::ui
