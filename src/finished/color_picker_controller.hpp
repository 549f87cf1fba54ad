#pragma once

#include "platform/graphics.hpp"
#include "screens/screen_opener.hpp"

namespace tinfold::finished {

// The "Color Picker" popup. The picker starts at Color (the colour chosen last time),
// the swatch keeps showing that colour while the player edits; reset goes back to
// OriginalColor (the view record's) and keeps the popup open; OK hands the picker's
// colour to OnOk and closes; close changes nothing.
class ColorPickerController {
 public:
  ColorPickerController(screens::ColorPickerParameters params, screens::ScreenOpener& opener)
      : params(std::move(params)), opener(opener), current(this->params.Color) {}

  platform::Color Swatch() const { return params.Color; }
  platform::Color Current() const { return current; }
  // The picker control's edits.
  void SetCurrent(platform::Color color) { current = color; }

  void OnResetClick() { current = params.OriginalColor; }
  void OnOkClick() {
    if (params.OnOk) params.OnOk(current);
    opener.ClosePopup();
  }
  void OnCloseClick() { opener.ClosePopup(); }

 private:
  screens::ColorPickerParameters params;
  screens::ScreenOpener& opener;
  platform::Color current;
};

}  // namespace tinfold::finished
