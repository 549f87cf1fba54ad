#include "finished/shape_masks.hpp"

#include <cmath>
#include <numbers>

namespace tinfold::finished {

namespace {

// Every shape but the square keeps a thin margin, so neighbouring cells stay apart.
constexpr float Margin = 0.04f;

bool InRoundedSquare(float u, float v) {
  constexpr float radius = 0.22f;
  float x = std::abs(u - 0.5f), y = std::abs(v - 0.5f);
  constexpr float half = 0.5f - Margin;
  if (x > half || y > half) return false;
  float cx = x - (half - radius), cy = y - (half - radius);
  if (cx <= 0 || cy <= 0) return true;
  return cx * cx + cy * cy <= radius * radius;
}

// The classic implicit heart (x² + y² − 1)³ − x² y³ ≤ 0, which spans x in ±1.14 and
// y in −1 .. 1.25; scaled and shifted to sit in the cell, tip down.
bool InHeart(float u, float v) {
  constexpr float scale = 2.5f;
  float x = (u - 0.5f) * scale;
  float y = (v - 0.5f) * scale + 0.1f;
  float a = x * x + y * y - 1;
  return a * a * a - x * x * y * y * y <= 0;
}

// A five-pointed star, one point up: ten vertices alternating between the outer radius
// and the inner one of a regular star, tested by counting edge crossings.
struct StarOutline {
  static constexpr int Points = 10;
  float Xs[Points];
  float Ys[Points];

  StarOutline() {
    constexpr float outer = 0.5f - Margin;
    constexpr float inner = outer * 0.382f;
    constexpr float cx = 0.5f, cy = 0.47f;
    for (int i = 0; i < Points; ++i) {
      double angle = std::numbers::pi / 2 + i * std::numbers::pi / 5;
      float r = i % 2 == 0 ? outer : inner;
      Xs[i] = cx + r * static_cast<float>(std::cos(angle));
      Ys[i] = cy + r * static_cast<float>(std::sin(angle));
    }
  }
};

bool InStar(float u, float v) {
  static const StarOutline star;
  bool inside = false;
  for (int i = 0, j = StarOutline::Points - 1; i < StarOutline::Points; j = i++) {
    float xi = star.Xs[i], yi = star.Ys[i], xj = star.Xs[j], yj = star.Ys[j];
    if ((yi > v) != (yj > v) && u < (xj - xi) * (v - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace

std::string_view ShapeName(ShapeKind shape) {
  switch (shape) {
    case ShapeKind::Square:
      return "square";
    case ShapeKind::Circle:
      return "circle";
    case ShapeKind::RoundedSquare:
      return "rounded square";
    case ShapeKind::Diamond:
      return "diamond";
    case ShapeKind::Heart:
      return "heart";
    case ShapeKind::Star:
      return "star";
  }
  return "?";
}

bool ShapeContains(ShapeKind shape, float u, float v) {
  switch (shape) {
    case ShapeKind::Square:
      return u >= 0 && u <= 1 && v >= 0 && v <= 1;
    case ShapeKind::Circle: {
      float x = u - 0.5f, y = v - 0.5f, r = 0.5f - Margin;
      return x * x + y * y <= r * r;
    }
    case ShapeKind::RoundedSquare:
      return InRoundedSquare(u, v);
    case ShapeKind::Diamond:
      return std::abs(u - 0.5f) + std::abs(v - 0.5f) <= 0.5f - Margin;
    case ShapeKind::Heart:
      return InHeart(u, v);
    case ShapeKind::Star:
      return InStar(u, v);
  }
  return false;
}

std::vector<std::uint8_t> ShapeMask(ShapeKind shape, int size) {
  if (size <= 0) return {};
  // Fewer samples per pixel where pixels are small against the shape: the edge is
  // then only a few pixels of a large mask.
  const int sub = size >= 256 ? 2 : size >= 64 ? 4 : 8;
  const float step = 1.0f / static_cast<float>(size * sub);
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int sy = 0; sy < sub; ++sy) {
        float v = (static_cast<float>(y * sub + sy) + 0.5f) * step;
        for (int sx = 0; sx < sub; ++sx) {
          float u = (static_cast<float>(x * sub + sx) + 0.5f) * step;
          hits += ShapeContains(shape, u, v) ? 1 : 0;
        }
      }
      // Rounded to the nearest byte: full coverage is exactly 255.
      mask[static_cast<std::size_t>(y) * size + x] =
          static_cast<std::uint8_t>((hits * 255 + sub * sub / 2) / (sub * sub));
    }
  }
  return mask;
}

}  // namespace tinfold::finished
