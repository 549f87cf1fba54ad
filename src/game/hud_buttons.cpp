/*
 * Builds the display state of the colour and gift buttons and passes a colour press on to
 * analytics and the paint controller. For gifts, Init sets the starting amounts without announcing
 * a rise, and Show then compares each new amount with the one remembered in `shown`. Without Init
 * first, Show would count any positive pixel amount as a rise from 0.
 */
#include "game/hud_buttons.hpp"

#include "content/abbreviate_number.hpp"
#include "game/paint_controller.hpp"

namespace tinfold::game {

void Numbers::Init(const std::vector<picture::Color>& palette) {
  buttons.clear();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const auto& c = palette[i];
    const float luminance = 0.299f * c.R + 0.587f * c.G + 0.114f * c.B;
    // Pure green (0.587) gets dark text, pure red (0.299) light text.
    const float grey = luminance >= 0.4f ? 0.2f : 0.8f;
    buttons.push_back(NumberButtonState{static_cast<int>(i), c, std::to_string(i + 1),
                                        picture::Color{grey, grey, grey, 1.0f}, true});
  }
}

void Numbers::HideNumbers(const std::vector<int>& colorIxs) {
  for (int ix : colorIxs) {
    // Hidden buttons stay in the vector, so position and palette index keep matching.
    if (ix >= 0 && static_cast<std::size_t>(ix) < buttons.size()) {
      buttons[static_cast<std::size_t>(ix)].Visible = false;
    }
  }
}

void Numbers::Press(int colorIx, engagement::Analytics& analytics, PaintController& controller) {
  analytics.LogEvent("ingame", "select_color", 1);
  controller.Search(colorIx);
}

void GiftButtons::Init(const std::array<std::int32_t, 4>& gifts) {
  for (std::size_t i = 0; i < 4; ++i) {
    buttons[i].Enabled = gifts[i] > 0;
    if (i < 3) SetNumbers(i, gifts[i]);
  }
}

void GiftButtons::Show(const std::array<std::int32_t, 4>& gifts) {
  for (std::size_t i = 0; i < 4; ++i) {
    buttons[i].Enabled = gifts[i] > 0;
    if (i < 3) UpdateNumbers(i, gifts[i]);
  }
}

void GiftButtons::SetNumbers(std::size_t i, std::int32_t pixels) {
  auto& b = buttons[i];
  if (pixels <= 0) {
    b.BadgeVisible = false;
    b.Increase.reset();
    return;
  }
  shown[i] = pixels;
  b.BadgeVisible = true;
  b.Number = content::AbbreviateNumber(static_cast<float>(pixels));
}

// Going from 50 to 80 sets Increase to "30" and adds one animation. An amount of 0 leaves `shown`
// alone, so 50, 0, 50 is no rise.
void GiftButtons::UpdateNumbers(std::size_t i, std::int32_t pixels) {
  auto& b = buttons[i];
  if (pixels <= 0) {
    b.BadgeVisible = false;
    b.Increase.reset();
    return;
  }
  if (pixels > shown[i]) {
    b.Increase = std::to_string(static_cast<std::int64_t>(pixels) - shown[i]);
    ++b.Animations;
  }
  shown[i] = pixels;
  b.BadgeVisible = true;
  b.Number = content::AbbreviateNumber(static_cast<float>(pixels));
}

}  // namespace tinfold::game
