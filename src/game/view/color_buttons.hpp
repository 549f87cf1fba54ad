#pragma once

#include <functional>
#include <vector>

#include "picture/color.hpp"
#include "ui/button.hpp"
#include "ui/component.hpp"
#include "ui/scroll_rect.hpp"

namespace tinfold::game::view {

// One colour button: the colour's number on its colour, in the contrasting grey.
class NumberButton final : public ui::Component {
 public:
  int ColorIx = 0;
  picture::PaletteColor Color;
  ui::Button* button = nullptr;
  ui::SceneObject* selectedGO = nullptr;  // the ring of the selected colour
  ui::SceneObject* doneGO = nullptr;      // the colour aid's mark of a finished colour
};

// The footer's row of colour buttons, one per palette colour in index order, named
// "ColorButton" + the colour's number (index + 1). A row longer than the footer
// scrolls sideways; buttons of finished colours are hidden and the row closes up.
// With the colour aid, each button also carries its colour's symbol, and a finished
// colour's button stays in its place, marked done, so the others do not move.
class Numbers final : public ui::Component {
 public:
  static constexpr float ButtonSize = 128;
  static constexpr float Spacing = 22;
  static constexpr float Padding = 24;

  // Called with the colour index when a button is pressed.
  std::function<void(int colorIx)> OnSelect;

  // Builds the scroll area (the object's rectangle is its viewport) and the buttons.
  void Init(const std::vector<picture::PaletteColor>& palette, bool colorAid = false);
  void HideNumber(int colorIx);
  // Back in the row: an undo opened cells of a finished colour again.
  void ShowNumber(int colorIx);
  // The ring round the selected colour's button (none for -1).
  void Select(int colorIx);

  const std::vector<NumberButton*>& Buttons() const { return buttons; }
  ui::ScrollRect* Scroll() const { return scroll; }
  // Scrolls the row so that the colour's button is in view.
  void Reveal(int colorIx);

 private:
  void LayoutButtons();

  bool colorAid = false;
  std::vector<NumberButton*> buttons;
  ui::ScrollRect* scroll = nullptr;
  ui::SceneObject* content = nullptr;
};

}  // namespace tinfold::game::view
