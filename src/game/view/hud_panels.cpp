#include "game/view/hud_panels.hpp"

#include "game/hud_format.hpp"
#include "game/view/hud_controls.hpp"
#include "ui/skin.hpp"

namespace tinfold::game::view {

namespace {

// Every badge gets the same place at the panel's left edge and starts hidden; InfoPanel::ShowLevel
// decides which one is seen.
ui::SceneObject& Badge(ui::SceneObject& parent, const char* name, const char* label,
                       ui::Color color) {
  ui::Image& plate = hud::Plate(parent, name, {190, 76}, color, 38);
  plate.Owner().Rect().Place({0, 0.5f}, {8, 0}, {190, 76});
  hud::AddText(plate.Owner(), "Label", label, 40, {1, 1, 1, 1}, {190, 76}, true);
  plate.Owner().SetActive(false);
  return plate.Owner();
}

ui::Color ToUi(const picture::PaletteColor& c) {
  return {c.R, c.G, c.B, c.A};
}

}  // namespace

void InfoPanel::Build() {
  ui::SceneObject& o = Owner();
  easyGO = &Badge(o, "EasyBadge", "Easy", {0.35f, 0.75f, 0.55f, 1});
  normalGO = &Badge(o, "NormalBadge", "Normal", {0.96f, 0.66f, 0.28f, 1});
  hardGO = &Badge(o, "HardBadge", "Hard", {0.93f, 0.40f, 0.45f, 1});
  // Until the picture has loaded and its counts come, the panel says so rather than
  // showing counts and a time of nothing.
  pixelInfoText =
      &hud::AddText(o, "PixelInfoText", "Loading\u2026", 44, ui::Skin::TextColor, {560, 70}, true);
  pixelInfoText->Anchor = ui::TextAnchor::MiddleLeft;
  pixelInfoText->Owner().Rect().Place({0, 0.5f}, {8, 30}, {560, 70});
  timeText = &hud::AddText(o, "TimeText", "", 40, ui::Skin::MutedText, {560, 60});
  timeText->Anchor = ui::TextAnchor::MiddleLeft;
  timeText->Owner().Rect().Place({0, 0.5f}, {8, -36}, {560, 60});
}

void InfoPanel::ShowLevel(int level) {
  // At most one comparison matches, so two badges never overlap, and a value outside 1 to 3 hides
  // all of them.
  const int badge = HudFormat::LevelBadge(level);
  easyGO->SetActive(badge == 1);
  normalGO->SetActive(badge == 2);
  hardGO->SetActive(badge == 3);
  const float left = HudFormat::PaintTextLeft(level);
  // Both lines get the same left edge. Only X is written, which keeps their heights from Build.
  for (ui::Text* text : {pixelInfoText, timeText}) {
    auto& r = text->Owner().Rect();
    r.AnchoredPosition.X = left;
  }
}

void InfoPanel::ShowPaint(int paintedCount, int pixelTotal) {
  pixelInfoText->SetText(HudFormat::PaintInfo(paintedCount, pixelTotal));
}

void InfoPanel::ShowTime(int time) {
  timeText->SetText(HudFormat::Time(time));
}

void StatePanel::Build() {
  ui::SceneObject& o = Owner();
  // Fixed slots: the number on the left, the count on the right, each set smaller
  // when it is wider than its slot, so "#152" never runs into "2.79K".
  ui::Image& swatch = hud::Plate(o, "ColorGroup", ChipSize, {1, 1, 1, 1}, ChipSize.Y * 0.5f, true);
  swatch.Owner().Rect().Place({0, 0.5f}, {8, 0}, ChipSize);
  colorGO = &swatch.Owner();
  colorBg = &swatch;
  colorIxText =
      &hud::AddText(*colorGO, "ColorIxText", "#1", 46, ui::Skin::TextColor, NumberSlot, true);
  colorIxText->Owner().Rect().Place({0, 0.5f}, {ChipPadding, 0}, NumberSlot);
  colorIxText->Anchor = ui::TextAnchor::MiddleLeft;
  colorIxText->ShrinkToFit = true;
  colorCountText =
      &hud::AddText(*colorGO, "ColorCountText", "0", 40, ui::Skin::TextColor, CountSlot);
  colorCountText->Owner().Rect().Place({1, 0.5f}, {-ChipPadding, 0}, CountSlot);
  colorCountText->Anchor = ui::TextAnchor::MiddleRight;
  colorCountText->ShrinkToFit = true;
  colorGO->SetActive(false);

  // The bar's parent is the track; the bar is stretched in it with a right inset.
  ui::Image& track = hud::Plate(o, "ProgressTrack", {BarWidth, 36}, ui::Skin::Current.Quiet, 18);
  track.Owner().Rect().Place({1, 0.5f}, {-8, 22}, {BarWidth, 36});
  ui::Image& bar = hud::Plate(track.Owner(), "ProgressBar", {0, 0}, ui::Skin::Accent, 18);
  bar.Owner().Rect().Stretch();
  processRT = &bar.Owner();
  processText = &hud::AddText(o, "ProcessText", "0", 40, ui::Skin::MutedText, {BarWidth, 56});
  processText->Owner().Rect().Place({1, 0.5f}, {-8, -32}, {BarWidth, 56});
  processText->Anchor = ui::TextAnchor::MiddleRight;
  ui::SceneObject& hint = o.CreateChild("RemainingHintButton");
  hint.Rect().Place({1, 0.5f}, {-8, 0}, {BarWidth, Size.Y});
  remainingHintButton = &hint.AddComponent<ui::Button>();
  remainingHintButton->Interactable = false;
}

void StatePanel::ShowProcess(int paintedCount, int pixelTotal) {
  const float parentWidth = processRT->Parent()->Rect().Size().X;
  auto& r = processRT->Rect();
  // Stretched: SizeDelta.X = -inset with the pivot at the left keeps the left edge.
  r.Pivot = {0, 0.5f};
  r.AnchoredPosition = {0, 0};
  r.SizeDelta.X = -HudFormat::ProgressRightInset(paintedCount, pixelTotal, parentWidth);
  processRT->SetActive(paintedCount > 0);
  const int remaining = pixelTotal - paintedCount;
  // Counts of cells read the same everywhere: in full, grouped ("1,520").
  processText->SetText(HudFormat::Grouped(remaining));
  remainingHintButton->Interactable = remaining > 0 && remaining <= HintCells;
}

void StatePanel::ShowColorInfo(int colorIx, int colorCount, picture::PaletteColor color) {
  const bool show = colorCount > 0 && colorIx >= 0;
  colorGO->SetActive(show);
  if (!show) return;
  colorBg->Tint = ToUi(color);
  const ui::Color text = ToUi(HudFormat::TextColor(color));
  colorIxText->TextColor = text;
  colorCountText->TextColor = text;
  colorIxText->SetText("#" + std::to_string(colorIx + 1));
  colorCountText->SetText(HudFormat::Grouped(colorCount));
}

}  // namespace tinfold::game::view
