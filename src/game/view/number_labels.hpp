#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/number_renderer.hpp"
#include "game/paint_geometry.hpp"
#include "game/view/text_sprites.hpp"
#include "picture/paint_data.hpp"
#include "ui/draw_context.hpp"

namespace tinfold::game::view {

// Draws the number renderer's region texts: every label of four characters is
// read back from the two overlaid texts and drawn whole, centred in its cell, from
// one texture per distinct label rendered at the cell's size on screen. So one-,
// two- and three-digit labels all sit in the middle of their cells, and a cell
// painted since its region's text was built shows no number.
class NumberLabels {
 public:
  // Height of the digits as a share of the cell; three digits a little smaller.
  static constexpr float DigitHeight = 0.46f;
  static constexpr float ThreeDigitHeight = 0.36f;
  // Below this many pixels a cell is too small to read a number in.
  static constexpr float MinCellPixels = 10;

  struct Label {
    picture::Int2 Cell;
    int Number = 0;  // as shown: palette index + 1
    bool operator==(const Label&) const = default;
  };

  // The labels of one region's two texts, placed from the region's lower-left
  // corner (picture units) and size: line 0 is its top row, four characters a cell.
  static std::vector<Label> Parse(const std::string& text1, const std::string& text2,
                                  picture::Int2 origin, picture::Int2 regionSize);

  // `ctx` maps picture units (y up) to screen pixels; `visible` is the part of the
  // picture on screen; `cellPixels` the size of a cell on screen; `alpha` the fade.
  void Draw(const ui::DrawContext& ctx, const NumberRenderer& renderer,
            const picture::PaintData& paintData, const PictureRect& visible, float cellPixels,
            float alpha);

  int SpritesRendered() const { return sprites.Count(); }

 private:
  struct Parsed {
    std::string Text1, Text2;
    picture::Int2 Origin{-1, -1};
    std::vector<Label> Labels;
  };
  // A label on screen this frame, with its region's ink.
  struct Shown {
    const Label* Item;
    ui::Color Tint;
  };
  std::array<Parsed, NumberRenderer::RegionCount> parsed;
  std::vector<Shown> shown;  // kept between frames for its capacity
  // The screens' own face, so the numbers on the picture read as the rest of the game.
  TextSprites sprites{platform::Font::Screen, true};
  TextSprites smallSprites{platform::Font::Screen, true};
};

}  // namespace tinfold::game::view
