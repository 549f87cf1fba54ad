#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engagement/analytics.hpp"
#include "picture/color.hpp"

namespace tinfold::game {

class PaintController;

// One colour button under the picture, as its control shows it.
struct NumberButtonState {
  int ColorIx = 0;
  picture::Color Color;      // the background
  std::string Text;          // ColorIx + 1
  picture::Color TextColor;  // grey 0.2 on light colours, 0.8 on dark ones
  bool Visible = true;
};

// The row of colour buttons: one per palette index, hidden once its colour is done.
class Numbers {
 public:
  void Init(const std::vector<picture::Color>& palette);
  void HideNumbers(const std::vector<int>& colorIxs);
  // A button press: the analytics event and the search for the colour's next cell.
  static void Press(int colorIx, engagement::Analytics& analytics, PaintController& controller);
  const std::vector<NumberButtonState>& Buttons() const { return buttons; }

 private:
  std::vector<NumberButtonState> buttons;
};

// One gift button.
struct GiftButtonState {
  bool Enabled = false;
  bool BadgeVisible = false;
  std::string Number;                   // the amount in short form
  std::optional<std::string> Increase;  // the rise since the amount shown last
  int Animations = 0;                   // times its "active" animation was played
};

// The four gift buttons: enabled when their amount is above 0; the pixel gifts
// show the amount, and a rise plays the button's animation.
class GiftButtons {
 public:
  void Init(const std::array<std::int32_t, 4>& gifts);
  void Show(const std::array<std::int32_t, 4>& gifts);
  const std::array<GiftButtonState, 4>& Buttons() const { return buttons; }

 private:
  void SetNumbers(std::size_t i, std::int32_t pixels);
  void UpdateNumbers(std::size_t i, std::int32_t pixels);

  std::array<GiftButtonState, 4> buttons{};
  std::array<std::int32_t, 4> shown{};  // the amount each button showed last
};

}  // namespace tinfold::game
