#pragma once

#include "picture/color.hpp"
#include "ui/button.hpp"
#include "ui/component.hpp"
#include "ui/graphic.hpp"
#include "ui/scene_object.hpp"
#include "ui/text.hpp"

namespace tinfold::game::view {

// The header's overview panel: level badge, painted count and time.
class InfoPanel final : public ui::Component {
 public:
  static constexpr ui::Vec2 Size{584, 150};

  // Builds the panel's controls under its object; all badges start hidden.
  void Build();
  // Easy for 1, normal for 2, hard for 3, none otherwise; the painted count starts
  // at 8 without a badge and at 220 with one.
  void ShowLevel(int level);
  void ShowPaint(int paintedCount, int pixelTotal);
  void ShowTime(int time);

  ui::SceneObject* easyGO = nullptr;
  ui::SceneObject* normalGO = nullptr;
  ui::SceneObject* hardGO = nullptr;
  ui::Text* pixelInfoText = nullptr;
  ui::Text* timeText = nullptr;
};

// The header's paint-mode panel: the selected colour with its open cells, and a
// progress bar with the remaining count.
class StatePanel final : public ui::Component {
 public:
  static constexpr ui::Vec2 Size{584, 150};
  static constexpr float BarWidth = 300;
  // The selected-colour chip and its two slots, which never overlap.
  static constexpr ui::Vec2 ChipSize{260, 110};
  static constexpr float ChipPadding = 20;
  static constexpr ui::Vec2 NumberSlot{100, 90};
  static constexpr ui::Vec2 CountSlot{112, 90};
  // With this many open cells or fewer, tapping the remaining count shows the hint.
  static constexpr int HintCells = 20;

  void Build();
  // The bar fills from the left: its right edge is (1 - painted / total) × the
  // parent's width in from the parent's right edge.
  void ShowProcess(int paintedCount, int pixelTotal);
  // The colour group only for a colour with open cells.
  void ShowColorInfo(int colorIx, int colorCount, picture::PaletteColor color);

  ui::SceneObject* colorGO = nullptr;
  ui::Image* colorBg = nullptr;
  ui::Text* colorIxText = nullptr;
  ui::Text* colorCountText = nullptr;
  ui::SceneObject* processRT = nullptr;
  ui::Text* processText = nullptr;
  // Over the remaining count; pressable only with HintCells open cells or fewer.
  ui::Button* remainingHintButton = nullptr;
};

}  // namespace tinfold::game::view
