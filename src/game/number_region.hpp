#pragma once

#include <string>

#include "picture/color.hpp"
#include "picture/int2.hpp"
#include "platform/graphics.hpp"

namespace tinfold::game {

// One of the nine label blocks: R × R cells at R × RegionId in picture units, with
// the two overlaid texts the view draws (four characters a cell, a line a row).
class NumberRegion {
 public:
  static constexpr picture::PaletteColor ShowColor{0.2f, 0.2f, 0.2f, 1.0f};
  static constexpr picture::PaletteColor HideColor{0.2f, 0.2f, 0.2f, 0.0f};
  static constexpr picture::Int2 NoRegion{-1, -1};

  explicit NumberRegion(picture::Int2 size = {1, 1}) : size(size) {}

  picture::Int2 RegionId = NoRegion;
  platform::Vec2 Center;        // position plus half the size, picture units
  platform::Vec2 CenterNormal;  // Center / R, region units

  // Lower-left corner in picture units.
  platform::Vec2 Position() const { return position; }
  picture::Int2 Size() const { return size; }
  const std::string& Text1() const { return text1; }
  const std::string& Text2() const { return text2; }
  // The colour of both texts: ShowColor while labels are on, HideColor off.
  picture::PaletteColor TextColor() const { return color; }
  bool Empty() const { return text1.empty() && text2.empty(); }

  void SetRegionId(picture::Int2 regionId) { RegionId = regionId; }
  void Move();
  void MoveAndEmpty() {
    Move();
    Hide();
  }
  void Hide() {
    text1.clear();
    text2.clear();
  }
  void SetText(std::string first, std::string second) {
    text1 = std::move(first);
    text2 = std::move(second);
  }
  void SetActive(bool active) { color = active ? ShowColor : HideColor; }

 private:
  picture::Int2 size;
  platform::Vec2 position;
  std::string text1;
  std::string text2;
  picture::PaletteColor color = HideColor;
};

}  // namespace tinfold::game
