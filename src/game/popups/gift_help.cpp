/*
 * Shows how many cells a tap with each of three gifts fills. The controller's Start takes the
 * gifts held and the remote config, has GiftHelpPixels work out the base amounts, passes them
 * through GiftCells and gives the results to the view. The view's Build creates the rows with
 * empty texts and keeps pointers to them, so it must run before ShowPixels writes the amounts.
 */
#include "game/popups/gift_help.hpp"

#include "game/gift_rules.hpp"
#include "game/popups/game_help.hpp"
#include "records/player_service.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/parameters.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/widgets.hpp"

namespace tinfold::popups {

// Each gift held beyond the first adds one step to the base: base 50, step 10 and 3 held give 50 +
// 2 × 10 = 70. Only the first three of the four counts are read.
std::array<std::int32_t, 3> GiftHelpPixels(const std::array<std::int32_t, 4>& held,
                                           const content::RemoteConfig& config) {
  using content::RemoteConfig;
  const std::array<std::int32_t, 3> base{RemoteConfig::Low32(config.Gift1Pixels),
                                         RemoteConfig::Low32(config.Gift2Pixels),
                                         RemoteConfig::Low32(config.Gift3Pixels)};
  const std::array<std::int32_t, 3> step{RemoteConfig::Low32(config.Gift1Bonus),
                                         RemoteConfig::Low32(config.Gift2Bonus),
                                         RemoteConfig::Low32(config.Gift3Bonus)};
  std::array<std::int32_t, 3> pixels{};
  for (std::size_t i = 0; i < 3; ++i) {
    // Zero or a negative count gives the plain base, the same as one gift held.
    const std::int32_t n = held[i];
    // 32-bit arithmetic that wraps as the tuning values' own type does.
    pixels[i] = n > 0 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(base[i]) +
                                                  static_cast<std::uint32_t>(n - 1) *
                                                      static_cast<std::uint32_t>(step[i]))
                      : base[i];
  }
  return pixels;
}

std::string GiftHelpText(std::int32_t cells) {
  return "Fill " + std::to_string(cells) + " cells";
}

void GiftHelpController::Start() {
  if (!view) return;
  // Without services the page still fills in, from a default config and no gifts held.
  const content::RemoteConfig config =
      services ? services->Remote.RemoteConfig : content::RemoteConfig{};
  // What a tap with each gift fills, the multiplier included, as the gift's hint says.
  auto cells =
      GiftHelpPixels(services ? services->Player.Gifts : std::array<std::int32_t, 4>{}, config);
  for (auto& amount : cells) amount = game::GiftCells(amount, config);
  view->ShowPixels(cells);
}

// Closes through the opener it was given, so unlike the game help it needs no stage.
void GiftHelpController::OnCloseClick() {
  opener.ClosePopup();
}

void GiftHelpView::Build() {
  constexpr float Width = 1120;
  frame = PopupFrame::Build(Owner(), {Width, 1240}, "Gifts", "CloseButton", [this] {
    if (controller) controller->OnCloseClick();
  });
  ui::SceneObject& panel = *frame.popupRT;
  const char* names[3] = {"Gift1Row", "Gift2Row", "Gift3Row"};
  for (std::size_t i = 0; i < 3; ++i) {
    // The text stays empty until ShowPixels; the rows sit at -220, -420 and -620.
    HelpRow(panel, names[i], game::GiftIcons[i], "", -220 - 200 * static_cast<float>(i),
            Width - 140);
    // The path relies on HelpRow naming its label "Text"; a rename there must be made here too.
    giftTexts[i] = panel.Find(std::string(names[i]) + "/Text")->GetComponent<ui::Text>();
    giftTexts[i]->Bold = true;
  }
  // The fixed information block.
  ui::Text& about = ui::widgets::Label(
      panel, "About",
      "A chest can turn up as you paint. Press a gift below the picture, then tap an "
      "uncolored cell: the cells around it fill at once. The palette gift paints every "
      "cell of one color.",
      44, ui::Skin::MutedText);
  about.Wrap = true;
  // Placed from the panel's bottom: 60 + 300 puts its top 880 below the panel's top, 70 under the
  // last row's end at 810.
  about.Owner().Rect().Place({0.5f, 0}, {0, 60}, {Width - 140, 300});
  if (ui::Stage* stage = GetStage()) frame.Scale(stage->ScreenSize());
}

void GiftHelpView::ShowPixels(const std::array<std::int32_t, 3>& pixels) {
  for (std::size_t i = 0; i < 3; ++i) giftTexts[i]->SetText(GiftHelpText(pixels[i]));
}

// Checks the screen's size every frame, so the popup follows a resize while it is open.
void GiftHelpView::Update(double) {
  if (ui::Stage* stage = GetStage()) frame.Scale(stage->ScreenSize());
}

}  // namespace tinfold::popups
