#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tinfold::finished {

// The pixel shapes of the shape screen, in the order of its buttons. Square, the first,
// fills the whole cell and is the look of every other screen.
enum class ShapeKind { Square, Circle, RoundedSquare, Diamond, Heart, Star };

inline constexpr std::array<ShapeKind, 6> AllShapes{ShapeKind::Square,        ShapeKind::Circle,
                                                    ShapeKind::RoundedSquare, ShapeKind::Diamond,
                                                    ShapeKind::Heart,         ShapeKind::Star};

std::string_view ShapeName(ShapeKind shape);

// The mask a cell is drawn with: size × size bytes of alpha (255 = the cell's colour,
// 0 = background), rows from the bottom up, edges antialiased by sampling each pixel
// on a regular sub-grid. Drawn from the shape's outline at any size, so the shared
// image at k pixels a cell and the 64 × 64 texture on screen show the same shape.
std::vector<std::uint8_t> ShapeMask(ShapeKind shape, int size);

// The size of the textures the screen's material samples.
inline constexpr int ShapeTextureSize = 64;

// True where the point (u, v) of the unit cell, v upwards, lies inside the shape.
bool ShapeContains(ShapeKind shape, float u, float v);

}  // namespace tinfold::finished
