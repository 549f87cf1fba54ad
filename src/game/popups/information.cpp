/*
 * Runs a full-screen page about one picture, with optional printing and resetting. The controller
 * turns the service records into text and handles the presses, while the view owns the scene
 * objects and their layout. The view has to be built before any text, notice or reset state is
 * shown, since those calls write through pointers that Build fills in. Printing finishes
 * asynchronously and reports back through the view's notice; a reset goes through a confirm popup
 * and ends in the lobby.
 */
#include "game/popups/information.hpp"

#include <algorithm>
#include "game/popups/information_text.hpp"
#include "game/popups/picture_reset.hpp"
#include "records/game_service.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/parameters.hpp"
#include "screens/screen_names.hpp"
#include "ui/graphic.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/widgets.hpp"
#include "util/display_service.hpp"

namespace tinfold::popups {

namespace {

constexpr float NoticeHeight = 150;
constexpr double NoticeSeconds = 5;
constexpr const char* PrintingText = "Making the printable sheet...";
constexpr const char* PrintFailedText = "The printable sheet could not be made.";

}  // namespace

// Only stores the offset; the view's Update sees that it differs from the laid-out one and lays
// the page out again.
void InformationController::Awake() {
  if (services && view) view->OffsetY = services->Display.OffsetY;
}

void InformationController::Start() {
  if (!view || !services) return;
  const content::GameService& game = services->Game;
  view->ShowText(
      InformationText(pictureName, game.Data, game.Import, game.Save, services->Remote.SocialData));
  view->ShowReset(CanReset());
}

// Needs files and tasks as well as a save record, since the reset deletes files and redraws the
// thumbnail on a worker.
bool InformationController::CanReset() const {
  return print && services && services->Game.Save.Pictures.Contains(pictureName);
}

void InformationController::OnResetClick() {
  if (!CanReset()) return;
  // Read now and captured by value, because the answer comes after this call has returned and may
  // not touch `this`.
  const bool wide = services->Display.Widescreen;
  // Everything the answer needs outlives this popup: the lobby is loaded once it is done.
  auto reset = [&opener = opener, files = print.Files, tasks = print.Tasks, &game = services->Game,
                name = pictureName, wide] {
    ResetPicture(*files, *tasks, game, name, wide,
                 [&opener](Result<void>) { opener.LoadScene(screens::ScreenNames::LobbyScene); });
  };
  opener.Open(screens::ConfirmParameters{ResetTitle, ResetText, std::move(reset), {}});
}

// The flag drops further presses until the running print has reported back, so one popup never has
// two prints under way.
void InformationController::OnPrintClick() {
  if (printing || !print || !services || !view) return;
  printing = true;
  view->ShowNotice(PrintingText);
  PrintSheet(print, pictureName, services->Game, {},
             [this, alive = ui::ObjectRef(&Owner())](Result<finished::ShareOutcome> outcome) {
               // Has to come before any use of `this`, which is gone once the popup's object is
               // destroyed.
               if (!alive.Get()) return;  // the popup closed meanwhile
               printing = false;
               view->ShowNotice(outcome ? outcome->Message : PrintFailedText);
             });
}

// The callback runs while the popup is still open.
void InformationController::OnBackClick() {
  if (onClose) onClose();
  opener.ClosePopup();
}

void InformationView::Build(bool canPrint) {
  ui::SceneObject& root = Owner();
  root.Rect().Stretch();
  ui::SceneObject& bg = root.CreateChild("Background");
  bg.Rect().Stretch();
  bg.AddComponent<ui::Image>().Tint = ui::Skin::Background;

  headerBgRT =
      &ui::widgets::Panel(root, "HeaderBg", {1280, 264}, ui::Skin::Panel, 64, true).Owner();
  headerRT = &root.CreateChild("Header");
  auto& back = ui::widgets::IconButton(*headerRT, "BackButton", ui::widgets::IconRole::Back);
  back.Owner().Rect().Place({0, 0.5f}, {40, 0}, back.Owner().Rect().SizeDelta);
  // The controller is looked up at each press, so it may be set after Build.
  back.OnClick.AddListener([this] {
    if (controller) controller->OnBackClick();
  });
  if (canPrint) {
    auto& print = ui::widgets::TextButton(*headerRT, "PrintButton", "Print", {260, 120});
    print.Owner().Rect().Place({1, 0.5f}, {-40, 0}, {260, 120});
    print.OnClick.AddListener([this] {
      if (controller) controller->OnPrintClick();
    });
  }
  ui::Text& title = ui::widgets::Label(*headerRT, "Title", "Information", 72, ui::Skin::TextColor);
  title.Bold = true;
  title.Owner().Rect().Place({0.5f, 0.5f}, {0, 0}, {800, 120});

  bodyRT = &root.CreateChild("Body");
  ui::Image& card = ui::widgets::Panel(*bodyRT, "Card", {1120, 1700}, ui::Skin::Panel, 64, true);
  card.RaycastTarget = false;
  card.Owner().Rect().Place({0.5f, 1}, {0, -40}, {1120, 1700});
  bodyText = &ui::widgets::Label(card.Owner(), "InfoText", "", 52, ui::Skin::TextColor);
  bodyText->Anchor = ui::TextAnchor::UpperLeft;
  bodyText->Wrap = true;
  bodyText->Owner().Rect().Stretch(70);
  // Built hidden; the controller's Start shows it if the picture has a save record. Without
  // `canPrint` resetRT stays null, which ShowReset allows for.
  if (canPrint) {
    auto& reset = ui::widgets::TextButton(card.Owner(), "ResetButton", "Start again", {460, 140},
                                          ui::Skin::MutedText);
    reset.Owner().Rect().Place({0.5f, 0}, {0, 70}, {460, 140});
    reset.OnClick.AddListener([this] {
      if (controller) controller->OnResetClick();
    });
    resetRT = &reset.Owner();
    resetRT->SetActive(false);
  }

  // The share's notice: a dark bar whose text wraps and which grows upwards with it.
  noticeRT = &root.CreateChild("Notice");
  auto& bar =
      ui::widgets::Panel(*noticeRT, "Bar", {1200, NoticeHeight}, {0.17f, 0.18f, 0.26f, 0.94f}, 40);
  bar.RaycastTarget = false;
  bar.Owner().Rect().Stretch();
  noticeText = &ui::widgets::Label(*noticeRT, "Text", "", 40, {1, 1, 1, 1});
  noticeText->Owner().Rect().Stretch(24);
  noticeText->Wrap = true;
  noticeRT->SetActive(false);
  Layout();
}

void InformationView::ShowReset(bool shown) {
  if (resetRT) resetRT->SetActive(shown);
}

// The bar grows once the text needs more than 102 units, as 102 plus the two 24-unit margins makes
// 150. A new message replaces the old one and starts the five seconds afresh.
void InformationView::ShowNotice(const std::string& message) {
  noticeText->SetText(message);
  noticeRT->Rect().SizeDelta.Y = std::max(NoticeHeight, noticeText->PreferredSize().Y + 2 * 24);
  noticeLeft = NoticeSeconds;
  noticeRT->SetActive(true);
}

// Still gives the last message after the bar has been hidden.
const std::string& InformationView::Notice() const {
  return noticeText->Content;
}

// Works in design units scaled by s, with OffsetY in pixels. Dividing it by s gives t, so t * s is
// the plain pixel offset again.
void InformationView::Layout() {
  ui::Stage* stage = GetStage();
  const ui::Vec2 screen = stage ? stage->ScreenSize() : ui::Vec2{1080, 1920};
  laidOutFor = screen;
  laidOutOffset = OffsetY;
  const float s = ui::FitScale(screen);
  const float t = OffsetY / s;
  auto& hb = headerBgRT->Rect();
  // Raised by 64 units, so that of its 264 units 200 lie below the offset, matching the header's
  // height. Its width is scaled on its own to fill the screen.
  hb.Place({0.5f, 1}, {0, 64 * s - t * s}, {1280, 264});
  hb.LocalScale = {screen.X / 1280.0f, s};
  auto& h = headerRT->Rect();
  // The width is divided by s because the scale multiplies it back: at s = 0.5 a 1080-pixel screen
  // gives 2160 units.
  h.Place({0.5f, 1}, {0, -t * s}, {screen.X / s, 200});
  h.LocalScale = {s, s};
  auto& b = bodyRT->Rect();
  b.Place({0.5f, 1}, {0, -(t + 200) * s}, {1280, 2072});
  b.LocalScale = {s, s};
  auto& n = noticeRT->Rect();
  // Keeps a height that ShowNotice has set, so a resize doesn't shrink a bar showing long text.
  n.Place({0.5f, 0}, {0, 60 * s}, {1200, n.SizeDelta.Y > 0 ? n.SizeDelta.Y : NoticeHeight});
  n.LocalScale = {s, s};
}

void InformationView::ShowText(const std::string& text) {
  bodyText->SetText(text);
}

void InformationView::Update(double dt) {
  // The countdown runs only above zero, so the bar is hidden once per notice.
  if (noticeLeft > 0 && (noticeLeft -= dt) <= 0) noticeRT->SetActive(false);
  ui::Stage* stage = GetStage();
  if (stage && (!(stage->ScreenSize() == laidOutFor) || OffsetY != laidOutOffset)) Layout();
}

}  // namespace tinfold::popups
