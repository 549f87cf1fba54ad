/*
 * Builds a sideways scrolling row of round colour buttons and keeps it in step with the game. Init
 * makes the scroll area once, then a fresh set of buttons for the given palette, and LayoutButtons
 * places the active ones and sizes the content. A button's position in the list equals its colour
 * index, which the range checks and lookups rely on. Whether a button has a done mark decides how
 * it is hidden: marked in its place, or switched off with the row laid out again.
 */
#include "game/view/color_buttons.hpp"

#include <algorithm>
#include <string>

#include "game/hud_format.hpp"
#include "game/view/hud_controls.hpp"
#include "ui/canvas_group.hpp"
#include "ui/skin.hpp"
#include "ui/text.hpp"

namespace tinfold::game::view {

void Numbers::Init(const std::vector<picture::PaletteColor>& palette, bool aid) {
  colorAid = aid;
  if (!scroll) {
    ui::SceneObject& viewport = Owner().CreateChild("Viewport");
    viewport.Rect().Stretch();
    viewport.AddComponent<ui::RectMask>();
    content = &viewport.CreateChild("Content");
    auto& r = content->Rect();
    // Pinned to the viewport's left edge and stretched to its height: an anchored x of 0 shows the
    // start of the row, and scrolling on makes it negative. Reveal counts on this.
    r.AnchorMin = {0, 0};
    r.AnchorMax = {0, 1};
    r.Pivot = {0, 0.5f};
    r.SizeDelta = {0, 0};
    scroll = &Owner().AddComponent<ui::ScrollRect>();
    scroll->Viewport = &viewport;
    scroll->Content = content;
    scroll->Horizontal = true;
    scroll->Vertical = false;
    scroll->Movement = ui::ScrollRect::MovementType::Clamped;
    // A wheel notch moves the row by one button, so a long palette is quick to cross.
    scroll->ScrollSensitivity = ButtonSize + Spacing;
  }
  // A second palette replaces the buttons of the first.
  for (NumberButton* b : buttons) b->Owner().Destroy();
  buttons.clear();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const picture::PaletteColor& c = palette[i];
    const std::string number = std::to_string(i + 1);
    // The ring of the selected colour lies under the button's face.
    ui::SceneObject& o = content->CreateChild("ColorButton" + number);
    o.Rect().SizeDelta = {ButtonSize, ButtonSize};
    ui::Image& ring = hud::Plate(o, "Selected", {ButtonSize + 24, ButtonSize + 24},
                                 ui::Skin::Accent, (ButtonSize + 24) * 0.5f);
    ring.Owner().SetActive(false);
    // Very light colours get a soft rim, so they stand out from the white footer.
    if (0.299f * c.R + 0.587f * c.G + 0.114f * c.B > 0.88f) {
      // Brightness runs from 0 to 1 with green weighing most: full yellow gives 0.299 + 0.587 =
      // 0.886 and gets the rim, a grey of 0.85 does not.
      hud::Plate(o, "Rim", {ButtonSize + 6, ButtonSize + 6}, ui::Skin::Current.Quiet,
                 (ButtonSize + 6) * 0.5f);
    }
    ui::Image& face = hud::Plate(o, "Face", {ButtonSize, ButtonSize}, ui::Color{c.R, c.G, c.B, 1},
                                 ButtonSize * 0.5f, true);
    const picture::PaletteColor grey =
        HudFormat::TextColor(picture::PaletteColor{c.R, c.G, c.B, 1});
    const ui::Color ink{grey.R, grey.G, grey.B, 1};
    ui::Text& label =
        hud::AddText(face.Owner(), "Label", number, number.size() > 2 || colorAid ? 44 : 54, ink,
                     {ButtonSize, ButtonSize});
    label.Bold = true;
    if (colorAid) {
      // The symbol above, the number below: both read without telling colours apart.
      label.Owner().Rect().AnchoredPosition = {0, -20};
      ui::Text& symbol =
          hud::AddText(face.Owner(), "Symbol", HudFormat::ColorSymbol(static_cast<int>(i)), 40, ink,
                       {ButtonSize, 56});
      symbol.Face = platform::Font::Numbers;
      symbol.Owner().Rect().AnchoredPosition = {0, 30};
    }
    auto& button = o.AddComponent<ui::Button>();
    button.TargetGraphic = &face;
    auto& nb = o.AddComponent<NumberButton>();
    nb.ColorIx = static_cast<int>(i);
    nb.Color = c;
    nb.button = &button;
    nb.selectedGO = &ring.Owner();
    if (colorAid) {
      // A finished colour: its face veiled and a check mark over it.
      ui::Image& veil = hud::Plate(face.Owner(), "Done", {ButtonSize, ButtonSize},
                                   {ui::Skin::Panel.R, ui::Skin::Panel.G, ui::Skin::Panel.B, 0.72f},
                                   ButtonSize * 0.5f);
      hud::AddText(veil.Owner(), "Check", "\u2714", 64, ui::Skin::TextColor,
                   {ButtonSize, ButtonSize})
          .Face = platform::Font::Numbers;
      veil.Owner().SetActive(false);
      // Set with the colour aid alone, this pointer is what makes HideNumber and ShowNumber mark
      // the button in place.
      nb.doneGO = &veil.Owner();
    }
    const int colorIx = static_cast<int>(i);
    // OnSelect is looked up at the press, so it may be assigned after the buttons are built.
    button.OnClick.AddListener([this, colorIx] {
      if (OnSelect) OnSelect(colorIx);
    });
    buttons.push_back(&nb);
  }
  LayoutButtons();
}

// Places the active buttons from left to right, x being the centre of the next one: 24 + 64 = 88
// for the first, 238 for the second. Inactive buttons take no space, which closes the gaps.
void Numbers::LayoutButtons() {
  float x = Padding + ButtonSize * 0.5f;
  for (NumberButton* b : buttons) {
    ui::SceneObject& o = b->Owner();
    if (!o.ActiveSelf()) continue;
    o.Rect().AnchorMin = {0, 0.5f};
    o.Rect().AnchorMax = {0, 0.5f};
    o.Rect().AnchoredPosition = {x, 0};
    x += ButtonSize + Spacing;
  }
  // After two buttons x is 388, and 388 - 22 - 64 + 24 = 326: two buttons, one space and the
  // padding at both ends.
  content->Rect().SizeDelta.X = std::max(0.0f, x - Spacing - ButtonSize * 0.5f + Padding);
}

void Numbers::HideNumber(int colorIx) {
  if (colorIx < 0 || colorIx >= static_cast<int>(buttons.size())) return;
  NumberButton& b = *buttons[static_cast<std::size_t>(colorIx)];
  if (b.doneGO) {
    b.doneGO->SetActive(true);
    b.button->Interactable = false;
    return;
  }
  ui::SceneObject& o = b.Owner();
  // Already hidden, so no new layout: GameView::HideNumbers goes through the whole row at each
  // call.
  if (!o.ActiveSelf()) return;
  o.SetActive(false);
  LayoutButtons();
}

void Numbers::ShowNumber(int colorIx) {
  if (colorIx < 0 || colorIx >= static_cast<int>(buttons.size())) return;
  NumberButton& b = *buttons[static_cast<std::size_t>(colorIx)];
  if (b.doneGO) {
    b.doneGO->SetActive(false);
    b.button->Interactable = true;
    return;
  }
  ui::SceneObject& o = b.Owner();
  if (o.ActiveSelf()) return;
  o.SetActive(true);
  LayoutButtons();
}

void Numbers::Select(int colorIx) {
  for (NumberButton* b : buttons) b->selectedGO->SetActive(b->ColorIx == colorIx);
}

void Numbers::Reveal(int colorIx) {
  if (!scroll || colorIx < 0 || colorIx >= static_cast<int>(buttons.size())) return;
  ui::SceneObject& o = buttons[static_cast<std::size_t>(colorIx)]->Owner();
  // A hidden button keeps the stale position of its last layout, so there is nothing to scroll to.
  if (!o.ActiveSelf()) return;
  const float viewWidth = Owner().Rect().Size().X;
  const float contentWidth = content->Rect().Size().X;
  if (contentWidth <= viewWidth) return;
  const float x = o.Rect().AnchoredPosition.X;
  auto& pos = content->Rect().AnchoredPosition;
  // Content moves left by its anchored x; keep the button inside the view.
  const float left = -pos.X, right = -pos.X + viewWidth;
  // A whole button's width from the centre leaves half a button of room beside it. In a view 1000
  // wide at pos.X 0, the eighth button has x = 88 + 7 * 150 = 1138, so pos.X becomes -(1138 + 128
  // - 1000) = -266.
  if (x - ButtonSize < left) pos.X = -(x - ButtonSize);
  if (x + ButtonSize > right) pos.X = -(x + ButtonSize - viewWidth);
  // Stops at the row's ends. The lower bound is below 0, because content that fits the view has
  // returned above.
  pos.X = std::clamp(pos.X, viewWidth - contentWidth, 0.0f);
}

}  // namespace tinfold::game::view
