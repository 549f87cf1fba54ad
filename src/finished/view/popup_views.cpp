/*
 * Builds three popups: one asks whether a picture is liked, one takes a star rating and one picks
 * a colour. Awake closes the popup when something it needs was not handed over, and the controller
 * then stays null. Otherwise it makes the controller first, then the panel with buttons that
 * forward to it. The controllers keep the answers, and the views read them back to redraw.
 */
#include "finished/view/popup_views.hpp"

#include <algorithm>

#include "finished/view/screen_chrome.hpp"
#include "popups/popup_panel.hpp"
#include "screens/parameters.hpp"
#include "ui/popup_fit.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/widgets.hpp"

namespace tinfold::finished {

namespace {

// The round close button in the panel's top right corner, as on every popup.
ui::Button& CloseAt(ui::SceneObject& panel) {
  auto& close = ui::widgets::IconButton(panel, "CloseButton", ui::widgets::IconRole::Close);
  close.Owner().Rect().Place({1, 1}, {-40, -40}, close.Owner().Rect().SizeDelta);
  return close;
}

ui::Text& Title(ui::SceneObject& panel, const std::string& text, float y) {
  return popups::PopupTitle(panel, text, y);
}

}  // namespace

void LikePictureView::Awake() {
  // The view keeps the context because the controller's services refer to objects inside it. It is
  // declared before the controller, so it is destroyed after it.
  context = std::move(handed.Context);
  if (!handed.Parameters || !context) return handed.Opener.ClosePopup();
  controller =
      std::make_unique<LikePictureController>(context->Services(), handed.Parameters->PictureName);
  auto& panel = popups::PopupPanel(Owner(), {1040, 700});
  Title(panel, "Do you like this picture?", -150);
  // The red heart of the like toggles.
  auto& heart = ui::widgets::Label(panel, "Heart", "\xE2\x9D\xA4\xEF\xB8\x8F", 120, {1, 1, 1, 1});
  heart.Face = platform::Font::Emoji;
  heart.Owner().Rect().Place({0.5f, 1}, {0, -250}, {200, 150});
  chrome::ButtonAt(panel, "LikeButton", "Like", 80, 120, 420, 160).OnClick.AddListener([this] {
    controller->OnLikeClick();
  });
  auto& nope = chrome::ButtonAt(panel, "NopeButton", "Nope", 540, 120, 420, 160);
  if (auto* fill = nope.Owner().GetComponent<ui::Image>()) fill->Tint = ui::Skin::MutedText;
  nope.OnClick.AddListener([this] { controller->OnNopeClick(); });
  CloseAt(panel).OnClick.AddListener([this] { controller->OnCloseClick(); });
}

void RateGameView::Awake() {
  context = std::move(handed.Context);
  if (!handed.Parameters || !context) return handed.Opener.ClosePopup();
  controller =
      std::make_unique<RateGameController>(context->Services(), handed.Parameters->PictureName);
  controller->Awake();
  auto& panel = popups::PopupPanel(Owner(), {1040, 860});
  Title(panel, "Enjoying the game? Rate us!", -150);
  for (int k = 0; k < RateGameController::StarCount; ++k) {
    auto& star = ui::widgets::TextButton(panel, "StarButton" + std::to_string(k), "", {160, 160},
                                         ui::Skin::Panel);
    // Stars are 185 units apart and 160 wide, which leaves 25 between them; star 2 is placed at 70
    // + 2 * 185 = 440.
    star.Owner().Rect().Place({0, 0.5f}, {70 + static_cast<float>(k) * 185, 40}, {160, 160});
    auto& glyph = ui::widgets::Label(star.Owner(), "Glyph", "\u2605", 110);
    glyph.Face = platform::Font::Numbers;
    glyph.Owner().Rect().Stretch();
    stars[static_cast<std::size_t>(k)] = &glyph;
    // k is captured by value, as the loop variable is gone by the time of a click. The controller
    // takes the click first, because ShowStars paints what it then holds.
    star.OnClick.AddListener([this, k] {
      controller->OnStarClick(k);
      ShowStars();
    });
  }
  rate = &chrome::ButtonAt(panel, "RateButton", "Rate", 310, 100, 420, 160);
  rate->OnClick.AddListener([this] {
    controller->OnRateClick();
    ShowThanks();
  });
  CloseAt(panel).OnClick.AddListener([this] { controller->OnCloseClick(); });
  thanks = &ui::widgets::Label(panel, "Thanks", "", 56);
  thanks->Wrap = true;
  thanks->Owner().Rect().Place({0.5f, 0}, {0, 120}, {900, 400});
  thanks->Owner().SetActive(false);
  // Set only now because ShowThanks uses rate and thanks without a null check; ShowStars below
  // needs rate too.
  controller->ThanksChanged = [this] { ShowThanks(); };
  ShowStars();
}

void RateGameView::ShowThanks() {
  // With no text yet the stars stay up, so a click on Rate may change nothing here until
  // ThanksChanged calls again.
  if (controller->Thanks().empty()) return;
  // The stars and the button give way to the thanks until the popup closes.
  for (auto* star : stars) {
    if (star) star->Owner().Parent()->SetActive(false);
  }
  rate->Owner().SetActive(false);
  thanks->SetText(controller->Thanks());
  thanks->Owner().SetActive(true);
}

void RateGameView::ShowStars() {
  // Active stars in gold, the rest in a pale grey; the rate button waits for a star.
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (stars[i]) {
      stars[i]->TextColor =
          controller->Stars()[i] ? ui::Color{0.99f, 0.75f, 0.15f, 1} : ui::Skin::Current.Dot;
    }
  }
  rate->Interactable = controller->RateUsable();
}

void ColorPickerView::Awake() {
  if (!handed.Parameters) return handed.Opener.ClosePopup();
  // The parameters are moved into the controller, so from here on the colours must be read from it
  // and not from handed.
  controller =
      std::make_unique<ColorPickerController>(std::move(*handed.Parameters), handed.Opener);
  auto& panel = popups::PopupPanel(Owner(), {1040, 1480});
  Title(panel, "Pick a color", -150);
  auto& area = panel.CreateChild("Picker");
  area.Rect().Place({0.5f, 1}, {0, -290}, {880, 880});
  picker = &area.AddComponent<ui::ColorPicker>();
  // The listener writes to current, which is made further down, so the picker's colour must not
  // change before Awake ends. That is why the first colour is set in Start.
  picker->OnValueChanged.AddListener([this](ui::Color c) {
    controller->SetCurrent(c);
    current->Tint = c;
  });
  // The colour at opening beside the one being picked, so the player compares them.
  swatch = &ui::widgets::Panel(panel, "Swatch", {160, 160}, controller->Swatch(), 32, false);
  swatch->Owner().Rect().Place({0, 0}, {80, 80}, {160, 160});
  current = &ui::widgets::Panel(panel, "Current", {160, 160}, controller->Current(), 32, false);
  current->Owner().Rect().Place({0, 0}, {250, 80}, {160, 160});
  chrome::ButtonAt(panel, "ResetButton", "Reset", 440, 80, 240, 160).OnClick.AddListener([this] {
    controller->OnResetClick();
    // The controller has already been reset, so both the picker and the preview take its colour.
    // The preview is tinted directly and does not depend on the picker reporting the change.
    picker->SetCurrentColor(controller->Current());
    current->Tint = controller->Current();
  });
  chrome::ButtonAt(panel, "OkButton", "OK", 710, 80, 250, 160).OnClick.AddListener([this] {
    controller->OnOkClick();
  });
  CloseAt(panel).OnClick.AddListener([this] { controller->OnCloseClick(); });
}

void ColorPickerView::Start() {
  // Both are null when Awake closed the popup for want of parameters.
  if (!controller || !picker) return;
  picker->SetCurrentColor(controller->Current());
  current->Tint = controller->Current();
}

}  // namespace tinfold::finished
