/*
 * Builds the help page from a column of touch rows and, when Desktop is set, a table of keys, then
 * fits both to the screen. Build creates the objects once and reads Desktop only then, so the flag
 * must be set first. Layout runs at the end of Build and on every Update; it moves the two blocks
 * only when the screen turns between upright and wide, but rescales the frame each time. HelpRow
 * is shared with the gift help page.
 */
#include "game/popups/game_help.hpp"

#include <iterator>
#include <string>
#include <utility>

#include "popups/popup_helpers.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/widgets.hpp"

namespace tinfold::popups {

// Reached from the close button and from OnBack; without a stage it does nothing.
void GameHelpController::OnCloseClick() {
  if (ui::Stage* stage = GetStage()) PopupHelpers::Close(stage->Scenes());
}

namespace {

// One size for the touch rows and the keys, which stand side by side in landscape.
constexpr float HelpTextSize = 44;

}  // namespace

// `y` counts from the panel's top and is negative going down. The row is 190 high, so callers must
// step by at least that much.
void HelpRow(ui::SceneObject& panel, const char* name, const char* icon, const char* text, float y,
             float width) {
  ui::SceneObject& row = panel.CreateChild(name);
  row.Rect().Place({0.5f, 1}, {0, y}, {width, 190});
  ui::Text& glyph = ui::widgets::Label(row, "Icon", icon, 96, {1, 1, 1, 1});
  glyph.Face = platform::Font::Emoji;
  glyph.Owner().Rect().Place({0, 0.5f}, {0, 0}, {150, 150});
  ui::Text& line = ui::widgets::Label(row, "Text", text, HelpTextSize, ui::Skin::TextColor);
  line.Wrap = true;
  line.Anchor = ui::TextAnchor::MiddleLeft;
  // The text starts 40 units past the 150-wide icon and takes the rest of the row: 790 of a width
  // of 980.
  line.Owner().Rect().Place({0, 0.5f}, {190, 0}, {width - 190, 190});
}

namespace {

// What the keyboard and the mouse do on the picture: key, then action.
constexpr std::pair<const char*, const char*> DesktopKeys[] = {
    {"Left click", "paint the cell"},
    {"Left drag", "paint every cell on the way"},
    {"Right drag", "move the picture"},
    {"Wheel,  +  \xE2\x88\x92", "zoom at the pointer"},
    {"Arrows, WASD", "move the picture"},
    {"0", "the whole picture"},
    {"1 \xE2\x80\x93 9, 12 \xE2\x80\xA6", "pick a color and find it"},
    {"Tab, Shift+Tab", "next or previous color"},
    {"H", "show the cells left"},
    {"B, F", "bomb, bucket"},
    {"Ctrl+Z", "take the last tap back"},
    {"Esc", "back"},
    {"F11", "full screen"},
};
// Both the height of a key row and the step to the next, so the rows touch without a gap.
constexpr float KeyLine = 64;
constexpr float KeysTop = 60;  // the section's heading and its gap

}  // namespace

void GameHelpView::Build() {
  frame = PopupFrame::Build(Owner(), {Width, TouchHeight}, "How to paint", "CloseButton", [this] {
    // The controller is looked up at the click, not at the build; while it is null the button does
    // nothing.
    if (controller) controller->OnCloseClick();
  });
  ui::SceneObject& root = *frame.popupRT;
  touchRT = &root.CreateChild("TouchHelp");
  touchRT->Rect().Place({0.5f, 1}, {0, 0}, {Width, TouchHeight});
  ui::SceneObject& panel = *touchRT;
  // Leaves 70 units on each side. The rows step by 200, and the last one, at -1020, ends at -1210,
  // inside the 1280 of TouchHeight.
  const float w = Width - 140;
  HelpRow(panel, "TapRow", "\xF0\x9F\x91\x86", "Tap a gray cell to paint it in its color.", -220,
          w);
  HelpRow(panel, "ZoomRow", "\xF0\x9F\x94\x8D",
          "Pinch or turn the wheel to zoom in until the numbers show; drag to move.", -420, w);
  HelpRow(panel, "NumberRow", "\xF0\x9F\x8E\xA8",
          "Press a number below the picture to find its next cell.", -620, w);
  HelpRow(panel, "ToolRow", "\xF0\x9F\xAA\xA3",
          "The bucket fills a whole patch of one color; the bomb paints a "
          "7\u00A0\u00D7\u00A07\u00A0square.",
          -820, w);
  HelpRow(panel, "GiftRow", "\xF0\x9F\x8E\x81",
          "Painting can turn up a chest with a gift that paints many cells at once.", -1020, w);
  // The keys must exist before Layout, which makes room for them in the panel.
  if (Desktop) BuildKeys(root);
  if (ui::Stage* stage = GetStage()) Layout(stage->ScreenSize());
}

void GameHelpView::BuildKeys(ui::SceneObject& root) {
  keysRT = &root.CreateChild("KeysHelp");
  // Heading, a gap of 20, the rows and 40 at the bottom: 60 + 20 + 64 × 13 + 40 = 952. A new entry
  // in DesktopKeys makes the section grow by itself.
  const float height = KeysTop + 20 + KeyLine * static_cast<float>(std::size(DesktopKeys)) + 40;
  // Layout reads this height back but sets the position itself, so the place given here is
  // provisional.
  keysRT->Rect().Place({0.5f, 1}, {0, -TouchHeight}, {Width, height});
  ui::Text& heading =
      ui::widgets::Label(*keysRT, "Heading", "Keyboard and mouse", 48, ui::Skin::TextColor);
  heading.Bold = true;
  heading.Owner().Rect().Place({0.5f, 1}, {0, 0}, {Width - 140, KeysTop});
  float y = -KeysTop - 20;
  int row = 0;
  for (const auto& [keys, action] : DesktopKeys) {
    ui::SceneObject& line = keysRT->CreateChild("KeyRow" + std::to_string(row++));
    line.Rect().Place({0.5f, 1}, {0, y}, {Width - 140, KeyLine});
    ui::Text& key = ui::widgets::Label(line, "Key", keys, HelpTextSize, ui::Skin::Accent);
    key.Bold = true;
    key.Anchor = ui::TextAnchor::MiddleLeft;
    key.Owner().Rect().Place({0, 0.5f}, {0, 0}, {380, KeyLine});
    ui::Text& text = ui::widgets::Label(line, "Text", action, HelpTextSize, ui::Skin::TextColor);
    text.Anchor = ui::TextAnchor::MiddleLeft;
    // The keys take 380 units and the actions start at 400, which leaves 580 of the 980 for the
    // text.
    text.Owner().Rect().Place({0, 0.5f}, {400, 0}, {Width - 140 - 400, KeyLine});
    y -= KeyLine;
  }
}

void GameHelpView::Layout(ui::Vec2 screen) {
  // A square screen counts as upright.
  const bool isWide = screen.X > screen.Y;
  // laidOut forces the first pass, since `wide` starts out false and would already match an
  // upright screen. Without keys the panel keeps the size Build gave it.
  if (keysRT && (!laidOut || isWide != wide)) {
    const float keysHeight = keysRT->Rect().SizeDelta.Y;
    auto& panel = frame.popupRT->Rect();
    if (isWide) {
      // Side by side: the touch rows left, the keys right, under one title.
      panel.SizeDelta = {2 * Width, TouchHeight};
      touchRT->Rect().Place({0, 1}, {0, 0}, {Width, TouchHeight});
      // Starts 200 down to stay clear of the title; 952 high, the keys end at 1152 of 1280.
      keysRT->Rect().Place({1, 1}, {0, -200}, {Width, keysHeight});
    } else {
      // The keys move up 40 into the empty foot of the touch block, which ends its last row at
      // 1210, so they start at 1240 and the panel is 1280 - 40 + 952 = 2192 high.
      panel.SizeDelta = {Width, TouchHeight - 40 + keysHeight};
      touchRT->Rect().Place({0.5f, 1}, {0, 0}, {Width, TouchHeight});
      keysRT->Rect().Place({0.5f, 1}, {0, -TouchHeight + 40}, {Width, keysHeight});
    }
  }
  wide = isWide;
  laidOut = true;
  // Outside the test above, because the screen's size can change without the screen turning.
  frame.Scale(screen);
}

void GameHelpView::Update(double) {
  if (ui::Stage* stage = GetStage()) Layout(stage->ScreenSize());
}

}  // namespace tinfold::popups
