/*
 * Plays the win screen's sequence at the request of its WinController. Awake builds the parts and
 * hides them, Start hands over to the controller, and Show reveals the picture with a move and a
 * scale tween whose end is reported back. ShowNextStep then fires the confetti and recentres the
 * pivot, which ShowEnd relies on when it moves the picture to the middle and swaps the reveal
 * header and Continue for the Back, Share and Info buttons.
 */
#include "finished/scene/win_view.hpp"

#include "content/constants.hpp"
#include "finished/scene/screen_chrome.hpp"
#include "finished/win_rules.hpp"
#include "platform/log.hpp"
#include "popups/popup_helpers.hpp"
#include "ui/rect_mask.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"

namespace tinfold::finished {

namespace {

ui::Vec2 WorldPosition(ui::SceneObject& object) {
  return object.Rect().LocalToWorld().Apply({0, 0});
}

}  // namespace

WinView::~WinView() = default;

void WinView::Awake() {
  auto params = chrome::OpenScreen<screens::WinParameters>(*GetStage(), platform, context);
  // The controller stays null here, which Start checks for; when only the context was missing,
  // OpenScreen has already loaded the loading scene.
  if (!params) return;
  Build();
  controller = std::make_unique<WinController>(context->Services(), params->PictureName,
                                               static_cast<IWinView&>(*this));
  // The Continue button is hidden on its own besides its holder FooterFit, so it stays hidden when
  // Show activates the holder and appears with ShowContinue(true).
  for (auto* part : {footerFitHeightRT, headerRT, footerRT, bodyRT, headerLeftRT, continueGO}) {
    part->SetActive(false);
  }
}

void WinView::Build() {
  auto& root = Owner();
  const auto [screen, s, o] = chrome::BeginScreen(root, *GetStage(), context->Display().OffsetY);

  headerRT = &root.CreateChild("Header");
  headerRT->Rect().Place({0.5f, 1}, {0, -o}, {1280, 360});
  headerRT->Rect().LocalScale = {s, s};
  auto& title = ui::widgets::Label(*headerRT, "Title", "Finished!", 96, ui::Skin::Accent);
  title.Bold = true;
  title.Owner().Rect().Place({0.5f, 1}, {0, -60}, {1200, 140});
  statusText = &ui::widgets::Label(*headerRT, "Status", "", 56);
  statusText->Owner().Rect().Place({0.5f, 1}, {0, -220}, {1200, 100});

  // The listeners capture this and read controller at the time of the click, so they can be added
  // before Awake has created it.
  headerLeftRT = &chrome::BackHeader(root, s, o, [this] { controller->OnBackClick(); });

  bodyRT = &root.CreateChild("Body");
  bodyRT->Rect().Place({0.5f, 0.5f}, {0, 0}, {1280, 1400});
  bodyRT->Rect().LocalScale = {s, s};
  bodyRT->AddComponent<ui::RectMask>();
  // An empty marker 300 units below the body's centre: the target to which Show moves the picture.
  pointRT = &bodyRT->CreateChild("Point");
  pointRT->Rect().Place({0.5f, 0.5f}, {0, -300}, {1, 1});
  imageRT = &bodyRT->CreateChild("Image");
  // A placeholder size; Show sets one unit per cell, and the scale tweens do the rest.
  imageRT->Rect().Place({0.5f, 0.5f}, {0, 0}, {1, 1});
  image = &imageRT->AddComponent<ui::RawImage>();
  image->RaycastTarget = false;
  for (const char* name : {"ConfettiLeft", "ConfettiRight"}) {
    auto& holder = bodyRT->CreateChild(name);
    // "Confetti" has eight letters, so name[8] is the L or R of the side. The directions 60 and
    // 120 mirror each other about 90.
    bool leftSide = name[8] == 'L';
    holder.Rect().Place({leftSide ? 0.0f : 1.0f, 0}, {0, 0}, {10, 10});
    auto& effect = holder.AddComponent<ui::ParticleEffect>();
    effect.Direction = leftSide ? 60 : 120;
    effect.Seed = leftSide ? 7 : 11;
    particles.push_back(&effect);
  }

  footerFitHeightRT = &root.CreateChild("FooterFit");
  footerFitHeightRT->Rect().Place({0.5f, 0}, {0, 0}, {1280, 360});
  footerFitHeightRT->Rect().LocalScale = {screen.Y / 2272, screen.Y / 2272};
  // This holder is scaled by screen height instead of s, so it must be listed here to be rescaled
  // on a resize.
  if (auto* follow = root.GetComponent<chrome::FollowScreen>()) follow->HeightScaled = {"FooterFit"};
  continueGO =
      &chrome::ButtonAt(*footerFitHeightRT, "ContinueButton", "Continue", 340, 100, 600, 160)
           .Owner();
  continueGO->GetComponent<ui::Button>()->OnClick.AddListener(
      [this] { controller->OnContinueClick(); });

  footerRT = &root.CreateChild("Footer");
  footerRT->Rect().Place({0.5f, 0}, {0, 0}, {1280, 300});
  footerRT->Rect().LocalScale = {s, s};
  chrome::ButtonAt(*footerRT, "ShareButton", "Share", 120, 80, 480, 160)
      .OnClick.AddListener([this] { controller->OnShareClick(); });
  chrome::ButtonAt(*footerRT, "InfoButton", "Info", 680, 80, 480, 160).OnClick.AddListener([this] {
    controller->OnInfoClick();
  });
  // The footer is 300 units high, so the notice starts at 324, clear of buttons that end at 80 +
  // 160 = 240.
  notice = &Notice::Build(root, s, 300);
}

void WinView::Start() {
  if (controller) controller->Start();
}

void WinView::Show(const ViewData& view) {
  shown = view;
  // The chime follows the player's music setting: with music off the screen is silent.
  if (platform.Sound && context->Services().Player.MusicOn) platform.Sound->PlaySound(WinSound);
  footerFitHeightRT->SetActive(true);
  headerRT->SetActive(true);
  bodyRT->SetActive(true);
  auto& rect = imageRT->Rect();
  rect.SetSize({static_cast<float>(view.Width), static_cast<float>(view.Height)});
  if (platform.Graphics) {
    auto made = PictureMaterial::Create(*platform.Graphics, view);
    if (made) {
      material = std::move(*made);
      image->Texture = material->Index;
      image->Material = material->Material;
    } else {
      platform::LogWarning("win: the picture cannot be drawn: ", made.error().Message);
    }
  }
  float start = WinRules::RevealStartScale(view.Width, view.Height);
  rect.LocalScale = {start, start};
  // With the pivot at the bottom centre the picture grows upwards from its lower edge, and the
  // move below brings that edge to the marker.
  rect.SetPivotKeepPosition({0.5f, 0});
  float end = WinRules::RevealEndScale(view.Width, view.Height);
  auto& tweens = GetStage()->Tweens();
  const auto seconds = static_cast<float>(WinRules::RevealSeconds);
  tweens.Move(*imageRT, WorldPosition(*pointRT), seconds);
  // Both tweens last equally long, so the end of this one stands for both.
  tweens.Scale(*imageRT, {end, end}, seconds)->OnComplete([this] { controller->OnRevealEnded(); });
}

void WinView::ShowStatus(const std::string& message) {
  statusText->SetText(message);
}

void WinView::ShowNextStep() {
  for (auto* effect : particles) effect->Restart();
  // ShowEnd moves the pivot to the body's centre; left at the bottom, the picture would end up
  // standing on the centre instead of being centred.
  imageRT->Rect().SetPivotKeepPosition({0.5f, 0.5f});
}

void WinView::ShowContinue(bool visible) {
  continueGO->SetActive(visible);
}

void WinView::ShowEnd() {
  // Without an earlier Show there is no picture size to fit.
  if (!shown) return;
  float fit = WinRules::FitScale(shown->Width, shown->Height);
  auto& tweens = GetStage()->Tweens();
  const auto seconds = static_cast<float>(WinRules::RevealSeconds);
  tweens.Move(*imageRT, WorldPosition(*bodyRT), seconds);
  // The swap waits for the tween, so Back, Share and Info cannot be pressed while the picture
  // still moves.
  tweens.Scale(*imageRT, {fit, fit}, seconds)->OnComplete([this] {
    footerFitHeightRT->SetActive(false);
    headerRT->SetActive(false);
    footerRT->SetActive(true);
    headerLeftRT->SetActive(true);
  });
}

void WinView::ShowShareResult(const ShareOutcome& outcome) {
  notice->Show(outcome.Message);
}

}  // namespace tinfold::finished
