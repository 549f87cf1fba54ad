/*
 * Builds the win screen's objects and plays its sequence: the picture zooms out to a resting size,
 * particles burst, the continue button appears, and the picture then moves to its final fit as the
 * end layout comes in. Awake opens the screen, builds the tree and makes the controller; Start
 * hands over to it. From then on the controller drives the screen through the Show methods, and
 * the reveal's tween reports back to it. `rest`, `laidOutFor` and `pictureBox` are shared with
 * Update, so a resize can refit a resting picture and leave a moving one alone.
 */
#include "finished/view/win_view.hpp"
#include "finished/view/screen_chrome.hpp"
#include "finished/win_rules.hpp"
#include "platform/log.hpp"
#include "popups/popup_helpers.hpp"
#include "ui/geometry.hpp"
#include "ui/rect_mask.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"

namespace tinfold::finished {

namespace {

// Gives the object's local origin in world space. The moves take world targets, so a picture can
// head for an object under another parent without converting between the two local spaces.
ui::Vec2 WorldPosition(ui::SceneObject& object) {
  return object.Rect().LocalToWorld().Apply({0, 0});
}

// The header and the lower area above and below the picture, in design units.
constexpr float HeaderUnits = 360;
// Build repeats these heights as the literal 360 for the header and the continue row, so the
// numbers have to change together.
constexpr float FooterUnits = 360;

// Confetti colours: the palette of the screens, brighter.
const std::vector<ui::Color> ConfettiColors{
    {0.98f, 0.36f, 0.45f, 1}, {0.36f, 0.42f, 0.96f, 1}, {0.99f, 0.80f, 0.25f, 1},
    {0.30f, 0.80f, 0.55f, 1}, {0.66f, 0.42f, 0.94f, 1}, {0.20f, 0.76f, 0.93f, 1},
};

}  // namespace

WinView::~WinView() = default;

// Needs `bodyRT` to exist already, because the body is reordered between the two particle layers.
// The effects gathered in `particles` are restarted together by ShowNextStep.
void WinView::BuildCelebration(ui::SceneObject& root, ui::Vec2 screen, float s) {
  // Over the whole screen and below the buttons: two cannons in the lower corners and
  // confetti raining from the top edge behind the picture, so none of it hides the
  // picture, and a sparkle of glints over it.
  auto& layer = root.CreateChild("Celebration");
  layer.Rect().Stretch();
  // The lambda reads this pointer by reference, so pointing it at another layer further down
  // redirects later effects there.
  ui::SceneObject* into = &layer;
  auto add = [&](const char* name, ui::Vec2 anchor, ui::Vec2 at) -> ui::ParticleEffect& {
    auto& holder = into->CreateChild(name);
    holder.Rect().Place(anchor, at, {10, 10});
    // With the holder scaled, the sizes, speeds and areas set on an effect are in design units.
    holder.Rect().LocalScale = {s, s};
    auto& effect = holder.AddComponent<ui::ParticleEffect>();
    effect.Colors = ConfettiColors;
    // Only a borrowed pointer for the restart; the component belongs to its holder.
    particles.push_back(&effect);
    return effect;
  };
  for (bool left : {true, false}) {
    auto& cannon = add(left ? "ConfettiLeft" : "ConfettiRight", {left ? 0.0f : 1.0f, 0}, {0, 0});
    // The angles mirror each other about straight up (180 - 62 = 118), so both cannons lean
    // towards the middle of the screen.
    cannon.Direction = left ? 62 : 118;
    cannon.Spread = 16;
    cannon.SpeedMin = 1900;
    cannon.SpeedMax = 3200;
    cannon.Gravity = 1400;
    cannon.Drag = 1.1f;
    cannon.SizeMin = 26;
    cannon.SizeMax = 48;
    cannon.LifetimeMin = 2.6f;
    cannon.LifetimeMax = 3.8f;
    cannon.Bursts = {{0, 110}, {0.3f, 60}};
    cannon.Flip = true;
    cannon.Seed = left ? 7 : 11;
  }
  // Sits 40 design units above the top edge, so the pieces start out of sight and fall in.
  auto& rain = add("ConfettiRain", {0.5f, 1}, {0, 40 * s});
  // Dividing by s cancels the holder's scale: on a screen 640 wide with s = 0.5 the area is 1280
  // units, which again covers 640.
  rain.EmitArea = {screen.X / s, 0};
  rain.Direction = -90;
  rain.Spread = 25;
  rain.SpeedMin = 120;
  rain.SpeedMax = 420;
  rain.Gravity = 260;
  rain.Drag = 0.4f;
  rain.SizeMin = 24;
  rain.SizeMax = 42;
  rain.LifetimeMin = 4.5f;
  rain.LifetimeMax = 6.5f;
  // With the rate and duration below, one run gives about 40 + 90 * 3 = 310 pieces.
  rain.Bursts = {{0, 40}};
  rain.RateOverTime = 90;
  rain.Duration = 3;
  rain.Flip = true;
  rain.Seed = 5;
  // Round glints, placed on the picture when the celebration starts.
  bodyRT->SetAsLastSibling();
  // Created after the body went to the end of the siblings, so the glints lie over the picture
  // while the confetti layer stays behind it.
  auto& glints = root.CreateChild("Glints");
  glints.Rect().Stretch();
  into = &glints;
  auto& sparkle = add("Sparkle", {0.5f, 0.5f}, {0, 0});
  sparkle.Texture = GetStage()->Skins().Circle();
  sparkleRT = &sparkle.Owner();
  // Replaces the confetti palette that `add` has just set.
  sparkle.Colors = {{1, 0.92f, 0.55f, 1}, {1, 1, 1, 1}, {0.99f, 0.80f, 0.25f, 1}};
  sparkle.Direction = 90;
  sparkle.Spread = 180;
  sparkle.SpeedMin = 500;
  sparkle.SpeedMax = 1300;
  sparkle.Gravity = 0;
  sparkle.Drag = 2.6f;
  sparkle.SizeMin = 14;
  sparkle.SizeMax = 28;
  sparkle.LifetimeMin = 0.7f;
  sparkle.LifetimeMax = 1.3f;
  sparkle.SpinMax = 540;
  sparkle.Bursts = {{0, 70}};
  sparkle.Seed = 3;
}

// When no parameters were handed over, nothing is built and `controller` stays null, which Start
// checks; `shown` stays empty too, so Update does nothing.
void WinView::Awake() {
  auto params = chrome::OpenScreen(handed, context);
  if (!params) return;
  Build();
  // Comes after Build because the controller is given this view. The click handlers made in Build
  // read `controller` only when pressed, so it may still be null while they are attached.
  controller = std::make_unique<WinController>(context->Services(), params->PictureName,
                                               static_cast<IWinView&>(*this));
  // The continue button is switched off by itself as well as through its parent; otherwise Show,
  // which activates the parent row, would reveal the button before its timer.
  for (auto* part :
       {footerFitHeightRT, headerRT, footerRT, bodyRT, headerLeftRT, continueGO, replayRT}) {
    part->SetActive(false);
  }
}

void WinView::Build() {
  auto& root = Owner();
  // Has to exist before ReplayBar::Build further down, which takes a reference to it.
  replay =
      std::make_unique<ReplayController>(context->Services(), static_cast<IReplayView&>(*this));
  const auto [screen, s, o] = chrome::BeginScreen(root, *GetStage(), context->Display().OffsetY);

  headerRT = &root.CreateChild("Header");
  headerRT->Rect().Place({0.5f, 1}, {0, -o}, {1280, 360});
  headerRT->Rect().LocalScale = {s, s};
  auto& title = ui::widgets::Label(*headerRT, "Title", "Finished!", 96, ui::Skin::Accent);
  title.Bold = true;
  title.Owner().Rect().Place({0.5f, 1}, {0, -60}, {1200, 140});
  statusText = &ui::widgets::Label(*headerRT, "Status", "", 56);
  statusText->Owner().Rect().Place({0.5f, 1}, {0, -220}, {1200, 100});

  headerLeftRT = &chrome::BackHeader(root, s, o, [this] { controller->OnBackClick(); });

  bodyRT = &root.CreateChild("Body");
  // A provisional size: LayOutSpace replaces it with the real space when the picture is shown.
  bodyRT->Rect().Place({0.5f, 0.5f}, {0, 0}, {1280, 1400});
  bodyRT->Rect().LocalScale = {s, s};
  // Cuts off any part of the picture that would pass the body's edges during a move.
  bodyRT->AddComponent<ui::RectMask>();
  pointRT = &bodyRT->CreateChild("Point");
  // Also provisional; Show moves the marker once the picture's final height is known.
  pointRT->Rect().Place({0.5f, 0.5f}, {0, -300}, {1, 1});
  imageRT = &bodyRT->CreateChild("Image");
  imageRT->Rect().Place({0.5f, 0.5f}, {0, 0}, {1, 1});
  image = &imageRT->AddComponent<ui::RawImage>();
  image->RaycastTarget = false;
  BuildCelebration(root, screen, s);

  footerFitHeightRT = &root.CreateChild("FooterFit");
  footerFitHeightRT->Rect().Place({0.5f, 0}, {0, 0}, {1280, 360});
  // This row follows the screen's height alone, unlike the parts scaled by s: a height of 1136
  // gives 0.5.
  footerFitHeightRT->Rect().LocalScale = {screen.Y / 2272, screen.Y / 2272};
  // The row is registered by name, so this string must match the child created above.
  if (auto* follow = root.GetComponent<chrome::FollowScreen>())
    follow->HeightScaled = {"FooterFit"};
  continueGO =
      &chrome::ButtonAt(*footerFitHeightRT, "ContinueButton", "Continue", 340, 100, 600, 160)
           .Owner();
  continueGO->GetComponent<ui::Button>()->OnClick.AddListener(
      [this] { controller->OnContinueClick(); });

  footerRT = &root.CreateChild("Footer");
  // Three buttons of 380 with gaps of 30 and margins of 40 fill the width: 40 + 3 * 380 + 2 * 30 +
  // 40 = 1280.
  footerRT->Rect().Place({0.5f, 0}, {0, 0}, {1280, FooterHeight});
  footerRT->Rect().LocalScale = {s, s};
  chrome::ButtonAt(*footerRT, "ShareButton", "Share", 40, 80, 380, 160).OnClick.AddListener([this] {
    controller->OnShareClick();
  });
  chrome::ButtonAt(*footerRT, "InfoButton", "Info", 450, 80, 380, 160).OnClick.AddListener([this] {
    controller->OnInfoClick();
  });
  chrome::ButtonAt(*footerRT, "ShapeButton", "Shapes", 860, 80, 380, 160)
      .OnClick.AddListener([this] { controller->OnShapeClick(); });
  // The time-lapse's row above the footer, as on the completed screen.
  replayBar = ReplayBar::Build(root, screen.X, s, FooterHeight, *replay, true);
  replayRT = root.Find("ReplayBar");
  // Placed above both the footer and the replay bar, so a notice covers neither.
  notice = &Notice::Build(root, s, FooterHeight + ReplayBar::Height);
}

void WinView::Start() {
  if (controller) controller->Start();
}

// Works in design units: a 640 x 1136 screen with s = 0.5 becomes 1280 x 2272, and taking off 360
// twice leaves a space of 1280 x 1552. Recording the size in `laidOutFor` keeps Update idle until
// the window changes again.
WinRules::Box WinView::LayOutSpace() {
  const ui::Vec2 screen = GetStage()->ScreenSize();
  laidOutFor = screen;
  const float s = ui::FitScale(screen);
  const WinRules::Box space{screen.X / s, screen.Y / s - HeaderUnits - FooterUnits};
  bodyRT->Rect().SizeDelta = {space.Width, space.Height};
  pictureBox = WinRules::PictureBoxIn(space.Width, space.Height);
  return space;
}

void WinView::Update(double) {
  if (!shown || GetStage()->ScreenSize() == laidOutFor) return;
  // Done even during a move, so that ShowEnd later measures against the current box.
  LayOutSpace();
  // A resize while the picture rests refits it to the new space, in the body's middle
  // where both rests leave it; a move under way ends where it was going.
  if (rest == Rest::Moving) return;
  const float scale = rest == Rest::Ended
                          ? WinRules::FitScale(shown->Width, shown->Height, pictureBox)
                          : WinRules::RevealEndScale(shown->Width, shown->Height, pictureBox);
  auto& rect = imageRT->Rect();
  rect.LocalScale = {scale, scale};
  // Zero means the body's middle only because ShowNextStep has put the pivot back in the picture's
  // centre.
  rect.AnchoredPosition = {0, 0};
}

void WinView::Show(const ViewData& view) {
  // Keeps a copy, so Update and ShowEnd can work from it after this call has returned.
  shown = view;
  // The chime is a sound effect: the player's switch for them, not the music's, decides.
  if (platform.Sound && context->Services().Player.SoundOn) platform.Sound->PlaySound(WinSound);
  footerFitHeightRT->SetActive(true);
  headerRT->SetActive(true);
  bodyRT->SetActive(true);
  // The picture takes the space the window gives it, in either shape.
  const WinRules::Box space = LayOutSpace();
  auto& rect = imageRT->Rect();
  // One cell is one unit, so the scales below read as design units per cell.
  rect.SetSize({static_cast<float>(view.Width), static_cast<float>(view.Height)});
  // Without graphics, or when the material fails, the sequence still runs with no picture texture
  // set: the controller waits for the tween's end, not for the drawing.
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
  float start = WinRules::RevealStartScale(view.Width, view.Height, space);
  rect.LocalScale = {start, start};
  // Puts the pivot on the middle of the bottom edge without shifting the picture, so the move
  // carries that edge to the marker. With an end scale of 8 and a height of 100 the marker is at
  // -400 and the picture spans -400 to 400.
  rect.SetPivotKeepPosition({0.5f, 0});
  float end = WinRules::RevealEndScale(view.Width, view.Height, pictureBox);
  // The marker holds the picture's bottom, so it rests in the middle of the body.
  pointRT->Rect().AnchoredPosition = {0, -0.5f * end * static_cast<float>(view.Height)};
  auto& tweens = GetStage()->Tweens();
  const auto seconds = static_cast<float>(WinRules::RevealSeconds);
  // The marker must be in place before its world position is read here. Both tweens last equally
  // long, and only the scale carries the callback, so the end is reported once.
  tweens.Move(*imageRT, WorldPosition(*pointRT), seconds);
  tweens.Scale(*imageRT, {end, end}, seconds)->OnComplete([this] { controller->OnRevealEnded(); });
}

void WinView::ShowStatus(const std::string& message) {
  statusText->SetText(message);
}

void WinView::ShowNextStep() {
  // The centre pivot is what ShowEnd's move to the body's middle and Update's refit count on.
  imageRT->Rect().SetPivotKeepPosition({0.5f, 0.5f});
  rest = Rest::Revealed;
  // The sparkle bursts from the middle of the picture, wherever the zoom left it.
  if (sparkleRT) {
    // The conversion can yield nothing; the sparkle then bursts from where it was.
    if (auto toLayer = sparkleRT->Parent()->Rect().WorldToLocal()) {
      const ui::Rect layer = sparkleRT->Parent()->Rect().LocalRect();
      const ui::Vec2 at = toLayer->Apply(WorldPosition(*imageRT));
      // The anchored position counts from the layer's middle, the converted point from its local
      // origin. With the middle at 640, a point at 700 becomes 60.
      sparkleRT->Rect().AnchoredPosition = {at.X - layer.Center().X, at.Y - layer.Center().Y};
    }
  }
  for (auto* effect : particles) effect->Restart();
}

void WinView::ShowContinue(bool visible) {
  continueGO->SetActive(visible);
}

void WinView::ShowEnd() {
  if (!shown) return;
  float fit = WinRules::FitScale(shown->Width, shown->Height, pictureBox);
  auto& tweens = GetStage()->Tweens();
  const auto seconds = static_cast<float>(WinRules::RevealSeconds);
  // Stops Update from setting the scale and position while the tweens own them.
  rest = Rest::Moving;
  tweens.Move(*imageRT, WorldPosition(*bodyRT), seconds);
  // The layouts are swapped only when the picture has arrived, and the replay starts last, when
  // its bar is active.
  tweens.Scale(*imageRT, {fit, fit}, seconds)->OnComplete([this] {
    rest = Rest::Ended;
    footerFitHeightRT->SetActive(false);
    headerRT->SetActive(false);
    footerRT->SetActive(true);
    headerLeftRT->SetActive(true);
    if (replayRT) replayRT->SetActive(true);
    replay->Start(controller->PictureName(), *shown);
  });
}

void WinView::ShowReplayReady(const ReplayOrder& order) {
  // `material` is empty when there were no graphics or its creation failed; the bar is handed null
  // in that case.
  replayBar.ShowReady(material ? &*material : nullptr, platform.Graphics, *image, order);
}

void WinView::ShowReplayStep(std::uint32_t step, float position) {
  replayBar.ShowStep(material ? &*material : nullptr, *image, step, position);
}

void WinView::ShowReplayPlaying(bool playing) {
  replayBar.ShowPlaying(playing);
}

void WinView::ShowShareResult(const ShareOutcome& outcome) {
  ShowShareNotice(*notice, context->Services().Sharer, outcome);
}

}  // namespace tinfold::finished
