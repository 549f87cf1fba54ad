/*
 * Builds the completed screen and draws what its two controllers report. Awake takes the handed
 * parameters, creates the controllers and the widgets, and hides the body; Start then sets the
 * main controller going. Its answers arrive through BodyActive and Show, and Show in turn starts
 * the replay, whose progress comes back through the ShowReplay methods. The picture material made
 * in Show is shared with the replay bar, and may be absent.
 */
#include "finished/view/completed_view.hpp"
#include "finished/view/picture_area.hpp"
#include "finished/view/replay_bar.hpp"
#include "finished/view/screen_chrome.hpp"
#include "platform/log.hpp"
#include "popups/popup_helpers.hpp"
#include "ui/graphic.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/widgets.hpp"

namespace tinfold::finished {

namespace {

// Returns the panel's object so that the caller can switch the whole badge on and off. Badges
// share one position at the left of their row, so two active at once would overlap.
ui::SceneObject& Badge(ui::SceneObject& parent, const char* name, const char* label,
                       ui::Color color) {
  auto& panel = ui::widgets::Panel(parent, name, {200, 96}, color, 48, false);
  panel.Owner().Rect().Place({0, 0.5f}, {0, 0}, {200, 96});
  auto& text = ui::widgets::Label(panel.Owner(), "Label", label, 44, ui::Skin::AccentText);
  text.Owner().Rect().Stretch();
  text.Bold = true;
  return panel.Owner();
}

}  // namespace

// Members are destroyed in reverse order of declaration, so both controllers go before the context
// they took their services from.
CompletedView::~CompletedView() = default;

void CompletedView::Awake() {
  auto params = chrome::OpenScreen(handed, context);
  // Without parameters nothing is built: the controllers and widget pointers stay null, which is
  // why Start checks the controller.
  if (!params) return;
  // The view interfaces are private bases, so the conversion has to happen here, inside the class;
  // make_unique itself could not perform it.
  controller = std::make_unique<CompletedController>(context->Services(), params->PictureName,
                                                     static_cast<ICompletedView&>(*this));
  replay =
      std::make_unique<ReplayController>(context->Services(), static_cast<IReplayView&>(*this));
  // Build needs the replay controller already, because the replay bar is handed a reference to it.
  Build();
  body->SetActive(false);
}

void CompletedView::Build() {
  auto& root = Owner();
  const auto layout = chrome::BeginScreen(root, *GetStage(), context->Display().OffsetY);
  const auto [screen, s, o] = layout;

  chrome::HeaderBackground(root, s, o);
  chrome::BackHeader(root, s, o, [this] { controller->OnBackClick(); });
  auto& right = chrome::HeaderPart(root, "HeaderRight", false, 860, s, o);
  // Offsets leave 30 units between buttons: 0 + 240 + 30 = 270, then 270 + 280 + 30 = 580. The
  // last one ends at 820, within the part's 860.
  chrome::ButtonAt(right, "InfoButton", "Info", 0, 30, 240).OnClick.AddListener([this] {
    controller->OnInfoClick();
  });
  chrome::ButtonAt(right, "ShapeButton", "Shapes", 270, 30, 280).OnClick.AddListener([this] {
    controller->OnShapeClick();
  });
  chrome::ButtonAt(right, "ShareButton", "Share", 580, 30, 240).OnClick.AddListener([this] {
    controller->OnShareClick();
  });

  // The time-lapse's row sits between the picture and the footer.
  body = &chrome::PictureBody(root, layout, FooterHeight + ReplayBar::Height);
  area = &PictureArea::Build(*body);
  replayBar = ReplayBar::Build(root, screen.X, s, FooterHeight, *replay, true);

  auto& footer = root.CreateChild("Footer");
  // The width is divided by s because the footer is scaled by s afterwards: 1080 at s = 0.5 gives
  // 2160 units, which again cover 1080.
  footer.Rect().Place({0.5f, 0}, {0, 0}, {screen.X / s, FooterHeight});
  footer.Rect().LocalScale = {s, s};
  auto& info = footer.CreateChild("Info");
  info.Rect().Place({0.5f, 0.5f}, {0, 0}, {1240, FooterHeight});
  easyGO = &Badge(info, "Easy", "Easy", {0.30f, 0.80f, 0.55f, 1});
  normalGO = &Badge(info, "Normal", "Normal", {0.99f, 0.65f, 0.25f, 1});
  hardGO = &Badge(info, "Hard", "Hard", {0.98f, 0.36f, 0.45f, 1});
  for (auto* badge : {easyGO, normalGO, hardGO}) badge->SetActive(false);
  pixelInfoText = &ui::widgets::Label(info, "PixelInfo", "", 44);
  pixelInfoText->Anchor = ui::TextAnchor::MiddleLeft;
  // The 220 is a starting value; Show replaces the X with the inset that goes with the badges.
  pixelInfoText->Owner().Rect().Place({0, 0.5f}, {220, 0}, {360, 120});
  // The time spent, behind a stopwatch, in the middle of the row.
  auto& clock = ui::widgets::Label(info, "Clock", "\u23F1", 48);
  clock.Owner().Rect().Place({0, 0.5f}, {560, 0}, {70, 120});
  timeText = &ui::widgets::Label(info, "Time", "", 44);
  timeText->Anchor = ui::TextAnchor::MiddleLeft;
  timeText->Owner().Rect().Place({0, 0.5f}, {640, 0}, {240, 120});
  // The like: the heart of every screen, red when on, with the count beside it. It is
  // larger than the row, so a finger finds it easily.
  likeToggle = &ui::widgets::HeartToggle(info, "LikeToggle", 150);
  likeToggle->Owner().Rect().Place({1, 0.5f}, {-170, 0}, {150, 150});
  // Runs on changes made by the user; ShowLikeToggle sets the state without notifying, so a value
  // coming from the controller is not sent back to it.
  likeToggle->OnValueChanged.AddListener([this](bool isOn) { controller->LikeValueChange(isOn); });
  likeText = &ui::widgets::Label(info, "LikeCount", "", 44);
  likeText->Anchor = ui::TextAnchor::MiddleLeft;
  likeText->Owner().Rect().Place({1, 0.5f}, {0, 0}, {160, 120});
  notice = &Notice::Build(root, s, FooterHeight + ReplayBar::Height);
}

void CompletedView::Start() {
  if (controller) controller->Start();
}

void CompletedView::BodyActive() {
  body->SetActive(true);
}

void CompletedView::Show(const ViewData& view, const CompletedTexts& texts) {
  if (platform.Graphics) {
    auto made = PictureMaterial::Create(*platform.Graphics, view);
    if (!made) {
      platform::LogWarning("completed: the picture cannot be drawn: ", made.error().Message);
    } else {
      material = std::move(*made);
      area->SetPicture(view, material->Index, material->Material);
    }
  }
  // With no graphics, or after a failed creation, the area still gets the picture's size, so
  // layout and zoom work with no texture.
  if (!material) area->SetPicture(view, nullptr, platform::Material(platform::shaders::Picture));
  // Started after the area and material are set, since ShowReplayReady and ShowReplayStep pass
  // both on to the bar.
  replay->Start(controller->PictureName(), view);
  easyGO->SetActive(texts.Badges.Easy);
  normalGO->SetActive(texts.Badges.Normal);
  hardGO->SetActive(texts.Badges.Hard);
  auto& r = pixelInfoText->Owner().Rect();
  r.AnchoredPosition = {texts.CellCountInset, r.AnchoredPosition.Y};
  pixelInfoText->SetText(texts.CellCount);
  timeText->SetText(texts.Time);
}

void CompletedView::ShowLikeToggle(bool isOn) {
  likeToggle->SetIsOnWithoutNotify(isOn);
}

void CompletedView::ShowLikeCount(const std::string& text) {
  likeText->SetText(text);
}

void CompletedView::ShowShareResult(const ShareOutcome& outcome) {
  ShowShareNotice(*notice, context->Services().Sharer, outcome);
}

void CompletedView::ShowReplayReady(const ReplayOrder& order) {
  // The bar gets a pointer into this view's optional, or null when there is no material to
  // animate.
  replayBar.ShowReady(material ? &*material : nullptr, platform.Graphics, area->Picture(), order);
}

void CompletedView::ShowReplayStep(std::uint32_t step, float position) {
  replayBar.ShowStep(material ? &*material : nullptr, area->Picture(), step, position);
}

void CompletedView::ShowReplayPlaying(bool playing) {
  replayBar.ShowPlaying(playing);
}

}  // namespace tinfold::finished
