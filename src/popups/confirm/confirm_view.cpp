/*
 * Builds the yes/no panel over a tinted backdrop, passes its button clicks to the controller and
 * scales the panel to the stage. Build runs first and leaves both texts empty; the controller's
 * Awake then fills them through Show. Nothing is decided here: the controller runs the callbacks
 * and closes the popup.
 */
#include "popups/confirm/confirm_view.hpp"

#include "popups/confirm/confirm_controller.hpp"
#include "ui/button.hpp"
#include "ui/graphic.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"

namespace tinfold::popups {

namespace {

// The screen below shows through, a little darker, so the question stands out
// without the player losing their place.
// The quiet answer: a pale accent with accent text, beside the solid accent of Yes.
constexpr ui::Vec2 AnswerSize{440, 160};

}  // namespace

void ConfirmView::Build() {
  ui::SceneObject& root = Owner();
  root.Rect().Stretch();
  ui::SceneObject& backdrop = root.CreateChild("Backdrop");
  backdrop.Rect().Stretch();
  backdrop.AddComponent<ui::Image>().Tint =
      ui::Skin::Current.Backdrop;  // and it takes the stray taps

  ui::Image& panel = ui::widgets::Panel(root, "Popup", PanelSize, ui::Skin::Panel, 72, true);
  panel.ShadowOffset = {0, -16};
  panel.ShadowBlur = 48;
  popupRT = &panel.Owner();
  popupRT->Rect().Place({0.5f, 0.5f}, {0, 0}, PanelSize);

  titleText = &ui::widgets::Label(*popupRT, "Title", "", 72, ui::Skin::TextColor);
  titleText->Bold = true;
  titleText->Owner().Rect().Place({0.5f, 1}, {0, -90}, {PanelSize.X - 320, 130});

  descriptionText = &ui::widgets::Label(*popupRT, "Description", "", 54, ui::Skin::MutedText);
  descriptionText->Wrap = true;
  descriptionText->Owner().Rect().Place({0.5f, 1}, {0, -235}, {PanelSize.X - 200, 250});

  closeButton = &ui::widgets::IconButton(*popupRT, "CloseButton", ui::widgets::IconRole::Close);
  // Passing the button's own SizeDelta back keeps the size IconButton gave it; only the place
  // changes.
  closeButton->Owner().Rect().Place({1, 1}, {-40, -40}, closeButton->Owner().Rect().SizeDelta);

  noButton = &ui::widgets::TextButton(*popupRT, "NoButton", "No", AnswerSize,
                                      ui::Skin::Current.SoftAccent);
  // Offsets of -250 and 250 set the two answers 500 apart; at 440 wide each, a gap of 60 stays
  // between them.
  noButton->Owner().Rect().Place({0.5f, 0}, {-250, 80}, AnswerSize);
  if (auto* label = noButton->Owner().Find("Label")) {
    label->GetComponent<ui::Text>()->TextColor = ui::Skin::Accent;
  }
  noButton->Owner().GetComponent<ui::Image>()->Shadow = false;
  yesButton = &ui::widgets::TextButton(*popupRT, "YesButton", "Yes", AnswerSize, ui::Skin::Accent);
  yesButton->Owner().Rect().Place({0.5f, 0}, {250, 80}, AnswerSize);

  // Closing counts as No, so onNo runs here too. The listeners read controller at the click, not
  // when they are added.
  closeButton->OnClick.AddListener([this] {
    if (controller) controller->OnNoClick();
  });
  noButton->OnClick.AddListener([this] {
    if (controller) controller->OnNoClick();
  });
  yesButton->OnClick.AddListener([this] {
    if (controller) controller->OnYesClick();
  });
}

void ConfirmView::Show(const std::string& title, const std::string& description) {
  if (titleText) titleText->SetText(title);
  if (descriptionText) descriptionText->SetText(description);
}

void ConfirmView::Start() {
  FitToScreen();
}

void ConfirmView::Update(double) {
  FitToScreen();
}

void ConfirmView::FitToScreen() {
  ui::Stage* stage = GetStage();
  // Update calls this again and again, so work is done only when the screen size differs from the
  // last one fitted. A changed SizeDelta alone does not trigger a new fit.
  if (!stage || !popupRT || stage->ScreenSize() == fittedFor) return;
  fittedFor = stage->ScreenSize();
  const float s = ui::PopupScale(fittedFor, popupRT->Rect().SizeDelta);
  // Only the panel is scaled; the stretched backdrop still covers the root.
  popupRT->Rect().LocalScale = {s, s};
}

}  // namespace tinfold::popups
