#pragma once

#include <optional>

#include "game/view/text_sprites.hpp"
#include "game/view_interfaces.hpp"
#include "picture/color.hpp"
#include "picture/int2.hpp"
#include "ui/draw_context.hpp"

namespace tinfold::game::view {

// What the picture view draws over the cells, in picture units: the touch marker
// on the last painted cell, the bomb highlight and the chest. Each plays a short
// animation of its own, driven by Update.
class PictureOverlays final : public IChestView {
 public:
  static constexpr float MarkerSeconds = 0.45f;
  static constexpr float HighlightSeconds = 0.5f;
  // The highlight's size unit: a tenth of a cell, so 20 × step + 10 covers the
  // 2 × step + 1 cells of the bomb's square.
  static constexpr float HighlightUnit = 0.1f;
  static constexpr float ChestPopSeconds = 0.35f;
  static constexpr float ChestStaySeconds = 1.6f;
  // The chest's least size on screen, in design units: a find the player sees.
  static constexpr float ChestDesignSize = 190;
  static constexpr float ChestFadeSeconds = 0.35f;
  static constexpr const char* ChestIcon = "\xF0\x9F\x8E\x81";  // wrapped gift

  void Update(double dt);
  void Draw(const ui::DrawContext& ctx, float cellPixels);

  void InputPoint(picture::Int2 pixel);
  void AreaHighlight(picture::Int2 pixel, picture::PaletteColor color, int step);

  // IChestView
  void SetVisible(bool visible) override;
  void PopUp(platform::Vec2 position) override;

  std::optional<picture::Int2> Marker() const { return marker; }
  bool HighlightPlaying() const { return highlight.has_value(); }
  bool ChestShowing() const { return chest.has_value() && chestVisible; }
  // Where the chest popped up last (the lower-left corner of the pair's right cell).
  std::optional<platform::Vec2> ChestPosition() const { return chestPosition; }
  // The chest's full-grown square in picture units while it shows, for a cell of
  // `cellPixels` pixels on a screen of design scale `designScale`.
  std::optional<ui::Rect> ChestBox(float cellPixels, float designScale) const;
  // The highlight's square in picture units while it plays.
  std::optional<ui::Rect> HighlightRect() const;

 private:
  struct Highlight {
    picture::Int2 Pixel;
    picture::PaletteColor Color;
    float Size = 0;  // picture units
    float Elapsed = 0;
  };
  struct ChestPop {
    platform::Vec2 Position;
    float Elapsed = 0;
  };

  std::optional<picture::Int2> marker;
  float markerElapsed = MarkerSeconds;
  std::optional<Highlight> highlight;
  std::optional<ChestPop> chest;
  std::optional<platform::Vec2> chestPosition;
  bool chestVisible = true;
  TextSprites icons{platform::Font::Emoji, false};
};

}  // namespace tinfold::game::view
