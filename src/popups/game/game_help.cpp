/*
 * Shows the game's help popup: a framed panel with five rows, each an emoji and a line of text.
 * Build creates the frame and rows, Update keeps the frame fitted to the screen, and the close
 * button goes through the controller to PopupHelpers::Close.
 */
#include "popups/game/game_help.hpp"

#include "popups/popup_helpers.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/widgets.hpp"

namespace tinfold::popups {

void GameHelpController::OnCloseClick() {
  if (ui::Stage* stage = GetStage()) PopupHelpers::Close(stage->Scenes());
}

void HelpRow(ui::SceneObject& panel, const char* name, const char* icon, const char* text, float y,
             float width) {
  ui::SceneObject& row = panel.CreateChild(name);
  // Rows are 190 high and Build sets them 200 apart, so 10 units stay free between neighbours.
  row.Rect().Place({0.5f, 1}, {0, y}, {width, 190});
  ui::Text& glyph = ui::widgets::Label(row, "Icon", icon, 96, {1, 1, 1, 1});
  glyph.Face = platform::Font::Emoji;
  glyph.Owner().Rect().Place({0, 0.5f}, {0, 0}, {150, 150});
  ui::Text& line = ui::widgets::Label(row, "Text", text, 50, ui::Skin::TextColor);
  line.Wrap = true;
  line.Anchor = ui::TextAnchor::MiddleLeft;
  // The text begins 40 units after the 150 wide icon and takes the rest of the row: 980 − 190 =
  // 790.
  line.Owner().Rect().Place({0, 0.5f}, {190, 0}, {width - 190, 190});
}

void GameHelpView::Build() {
  constexpr float Width = 1120;
  frame = PopupFrame::Build(Owner(), {Width, 1280}, "How to paint", "CloseButton", [this] {
    if (controller) controller->OnCloseClick();
  });
  ui::SceneObject& panel = *frame.popupRT;
  // Leaves 70 units free at either side of the panel.
  const float w = Width - 140;
  HelpRow(panel, "TapRow", "\xF0\x9F\x91\x86", "Tap a gray cell to paint it in its color.", -220,
          w);
  HelpRow(panel, "ZoomRow", "\xF0\x9F\x94\x8D",
          "Pinch or turn the wheel to zoom in until the numbers show; drag to move.", -420, w);
  HelpRow(panel, "NumberRow", "\xF0\x9F\x8E\xA8",
          "Press a number below the picture to find its next cell.", -620, w);
  HelpRow(panel, "ToolRow", "\xF0\x9F\xAA\xA3",
          "The bucket fills a whole patch of one color; the bomb paints a 7 \xC3\x97 7 square.",
          -820, w);
  HelpRow(panel, "GiftRow", "\xF0\x9F\x8E\x81",
          "Painting can turn up a chest with a gift that paints many cells at once.", -1020, w);
  // Scaled here already, so the popup has its right size before the first Update.
  if (ui::Stage* stage = GetStage()) frame.Scale(stage->ScreenSize());
}

void GameHelpView::Update(double) {
  if (ui::Stage* stage = GetStage()) frame.Scale(stage->ScreenSize());
}

}  // namespace tinfold::popups
