/*
 * Builds the HUD round the picture and turns the controller's calls into what it shows. Build
 * makes the object tree once, and Layout then fits it to the screen, again when the screen size
 * changes or a panel is added. Presses leave through Actions, whose members are tested at the
 * press, so the HUD can stand before they are assigned. Counts, colours and gifts come in through
 * the Show and Update methods. GameActive brings out the body and footer and, the first time,
 * reports it through OnGameActive.
 */
#include "game/view/game_view.hpp"

#include <algorithm>

#include "game/view/gift_panels.hpp"
#include "game/view/hud_controls.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"
#include "util/abbreviate_number.hpp"

namespace tinfold::game::view {

namespace {

constexpr float Margin = 40;
constexpr float Gap = 24;
constexpr float Size = hud::ButtonSize;
constexpr float NumbersInset = 16;    // the colours' row from the footer's edges
constexpr float NumbersHeight = 176;  // and its height
constexpr ui::Vec2 UndoSize{400, 140};
constexpr const char* UndoText = "Undo";

// Anchor and pivot are the same point and the control keeps its size: {1, 0.5} with {-40, 0} puts
// its right edge 40 inside the parent's right edge, centred in height.
void Fit(ui::SceneObject& o, ui::Vec2 anchorAndPivot, ui::Vec2 position) {
  o.Rect().Place(anchorAndPivot, position, o.Rect().SizeDelta);
}

}  // namespace

void GameView::Build() {
  ui::SceneObject& root = Owner();
  root.Rect().Stretch();

  bgGO = &hud::Plate(root, "Background", {0, 0}, ui::Skin::Background, 0).Owner();
  bgGO->Rect().Stretch();

  bodyRT = &root.CreateChild("Body");
  bodyRT->SetActive(false);

  headerBgRT =
      &hud::Plate(root, "HeaderBg", {1280, HeaderHeight}, ui::Skin::Panel, 64, true).Owner();
  headerRT = &root.CreateChild("Header");
  BuildHeader();

  footerBgRT =
      &hud::Plate(root, "FooterBg", {1280, FooterHeight}, ui::Skin::Panel, 64, true).Owner();
  footerRT = &root.CreateChild("Footer");
  BuildFooter();
  footerBgRT->SetActive(false);
  footerRT->SetActive(false);

  overlayRT = &root.CreateChild("Overlay");
  overlayRT->Rect().Stretch();
  // Over the picture, just above the footer, for a few seconds after a bomb tap.
  undoButton = &ui::widgets::TextButton(*overlayRT, "UndoButton", UndoText, UndoSize);
  undoButton->OnClick.AddListener([this] {
    if (Actions.Undo) Actions.Undo();
  });
  undoButton->Owner().SetActive(false);
  flyoutRT = &root.CreateChild("Flyout");
  flyoutRT->Rect().Stretch();
  paintedText = &hud::AddText(*flyoutRT, "PaintedText", "", 64, ui::Skin::Accent, {400, 100}, true);
  paintedText->Owner().SetActive(false);
  giftCollecting = &flyoutRT->CreateChild("GiftCollecting").AddComponent<GiftCollecting>();
  giftCollecting->Owner().SetActive(false);
  // Last, since Layout uses the undo button, the painted text, the zoom group and the colours' row
  // without null checks.
  Layout();
}

void GameView::BuildHeader() {
  ui::SceneObject& h = *headerRT;
  using ui::widgets::IconRole;
  ui::Button& back = ui::widgets::IconButton(h, "BackButton", IconRole::Back, Size);
  Fit(back.Owner(), {0, 0.5f}, {Margin, 0});
  back.OnClick.AddListener([this] {
    if (Actions.Back) Actions.Back();
  });

  // The heart turns red while the picture is liked.
  likeToggle = &ui::widgets::HeartToggle(h, "LikeToggle", Size);
  Fit(likeToggle->Owner(), {0, 0.5f}, {Margin + Size + Gap, 0});
  likeToggle->OnValueChanged.AddListener([this](bool isOn) {
    if (Actions.Like) Actions.Like(isOn);
  });
  ui::Image& likeBadge =
      hud::Plate(likeToggle->Owner(), "LikeBadge", {96, 46}, ui::Skin::Accent, 23);
  likeBadge.Owner().Rect().Place({0.5f, 0}, {0, -14}, {96, 46});
  likeText = &hud::AddText(likeBadge.Owner(), "LikeText", "0", 30, {1, 1, 1, 1}, {96, 46}, true);

  ui::Button& info = ui::widgets::IconButton(h, "InfoButton", IconRole::Info, Size);
  Fit(info.Owner(), {1, 0.5f}, {-Margin, 0});
  info.OnClick.AddListener([this] {
    if (Actions.Info) Actions.Info();
  });
  ui::Button& help = ui::widgets::IconButton(h, "HelpButton", IconRole::Help, Size);
  Fit(help.Owner(), {1, 0.5f}, {-Margin - Size - Gap, 0});
  help.OnClick.AddListener([this] {
    if (Actions.Help) Actions.Help();
  });

  // The panels share the middle of the header, between the two groups.
  const float left = Margin + 2 * Size + Gap + 20;
  // Both sides hold two buttons, so the two sums are equal and the panels sit at offset 0; a wider
  // group on one side would shift them by half the difference.
  const float right = Margin + 2 * Size + Gap + 20;
  ui::SceneObject& infoObject = h.CreateChild("InfoPanel");
  infoObject.Rect().Place({0.5f, 0.5f}, {(left - right) * 0.5f, 0}, InfoPanel::Size);
  infoPanel = &infoObject.AddComponent<InfoPanel>();
  infoPanel->Build();
  ui::SceneObject& stateObject = h.CreateChild("StatePanel");
  stateObject.Rect().Place({0.5f, 0.5f}, {(left - right) * 0.5f, 0}, StatePanel::Size);
  statePanel = &stateObject.AddComponent<StatePanel>();
  statePanel->Build();
  statePanel->remainingHintButton->OnClick.AddListener([this] {
    if (Actions.Hint) Actions.Hint();
  });
  // ShowMode swaps the two panels, which share this place; the info panel is the one shown at
  // first.
  stateObject.SetActive(false);
}

void GameView::BuildFooter() {
  ui::SceneObject& f = *footerRT;
  const float top = -Gap;
  bucketToggle = &hud::IconToggle(f, "BucketToggle", "\xF0\x9F\xAA\xA3");  // bucket
  Fit(bucketToggle->Owner(), {0, 1}, {Margin, top});
  // Set without notifying; GameScene::Wire reads the toggle to give the painter its first state.
  bucketToggle->SetIsOnWithoutNotify(true);
  bucketToggle->OnValueChanged.AddListener([this](bool isOn) {
    if (Actions.Bucket) Actions.Bucket(isOn);
  });
  bombToggle = &hud::IconToggle(f, "BombToggle", "\xF0\x9F\x92\xA3");  // bomb
  Fit(bombToggle->Owner(), {0, 1}, {Margin + Size + Gap, top});
  bombToggle->OnValueChanged.AddListener([this](bool isOn) {
    if (Actions.Bomb) Actions.Bomb(isOn);
  });

  // The hint beside the tools: it finds the cells they are to paint.
  hintButton = &hud::IconButton(f, "HintButton", "\xF0\x9F\x92\xA1", true);  // light bulb
  Fit(hintButton->Owner(), {0, 1}, {Margin + 2 * (Size + Gap), top});
  hintButton->OnClick.AddListener([this] {
    if (Actions.Hint) Actions.Hint();
  });

  // Four gifts between the hint and the gift help, a gap apart on a 1280-wide footer.
  ui::SceneObject& giftRow = f.CreateChild("Gifts");
  constexpr float GiftSpacing = Size + 16;
  giftRow.Rect().Place({0, 1}, {Margin + 3 * (Size + Gap), top}, {4 * GiftSpacing, Size});
  gifts = &giftRow.AddComponent<Gifts>();
  gifts->Build(
      [this](int giftId) {
        if (Actions.Gift) Actions.Gift(giftId);
      },
      GiftSpacing);

  ui::Button& giftHelp =
      ui::widgets::IconButton(f, "GiftHelpButton", ui::widgets::IconRole::Help, Size);
  Fit(giftHelp.Owner(), {1, 1}, {-Margin, top});
  giftHelp.OnClick.AddListener([this] {
    if (Actions.GiftHelp) Actions.GiftHelp();
  });

  // Zoom for a mouse without a wheel or a pinch: left of the gift help where the tools'
  // row has room, else at the right end of the colours' row (Layout). Over the picture
  // they would cover the cells its edge holds under them.
  zoomRT = &f.CreateChild("Zoom");
  auto& zoomOut = hud::IconButton(*zoomRT, "ZoomOutButton", "\u2212", false);  // minus sign
  Fit(zoomOut.Owner(), {0, 0.5f}, {0, 0});
  zoomOut.OnClick.AddListener([this] {
    if (Actions.ZoomOut) Actions.ZoomOut();
  });
  auto& zoomIn = hud::IconButton(*zoomRT, "ZoomInButton", "+", false);
  Fit(zoomIn.Owner(), {1, 0.5f}, {0, 0});
  zoomIn.OnClick.AddListener([this] {
    if (Actions.ZoomIn) Actions.ZoomIn();
  });

  ui::SceneObject& row = f.CreateChild("Numbers");
  row.Rect().AnchorMin = {0, 0};
  row.Rect().AnchorMax = {1, 0};
  row.Rect().Pivot = {0.5f, 0};
  row.Rect().AnchoredPosition = {0, NumbersInset};
  // Relative to the footer's width, since the anchors span it: -32 leaves 16 free at each side.
  row.Rect().SizeDelta = {-2 * NumbersInset, NumbersHeight};
  numbers = &row.AddComponent<Numbers>();
  numbers->OnSelect = [this](int colorIx) {
    if (Actions.SelectColor) Actions.SelectColor(colorIx);
  };
}

// Computes the whole arrangement afresh from the screen size and OffsetY, so it can run as often
// as needed once Build has made the objects. Sizes are given in design units and brought to pixels
// by LocalScale, while positions on the root are multiplied by s here.
void GameView::Layout() {
  ui::Stage* stage = GetStage();
  const ui::Vec2 screen = stage ? stage->ScreenSize() : ui::Vec2{1080, 1920};
  laidOutFor = screen;
  const float w = screen.X, h = screen.Y;
  const float s = ui::FitScale(screen);
  scaleFactor = s;
  const float t = OffsetY / s;  // the top inset in design units
  const float across = w / 1280.0f;

  // The backgrounds reach past the screen's edge so only their lower (header) or
  // upper (footer) corners show rounded.
  auto& hb = headerBgRT->Rect();
  hb.Place({0.5f, 1}, {0, 64 * s}, {1280, HeaderHeight + t + 64});
  hb.LocalScale = {across, s};
  auto& hr = headerRT->Rect();
  hr.Place({0.5f, 1}, {0, -t * s}, {w / s, HeaderHeight});
  hr.LocalScale = {s, s};

  auto& br = bodyRT->Rect();
  // Takes the height that header, footer and inset leave over. With h = 2000, s = 0.5 and 900
  // units for the three, it is 4000 - 900 = 3100 units, or 1550 pixels.
  br.Place({0.5f, 1}, {0, -(t + HeaderHeight) * s},
           {w / s, h / s - (t + HeaderHeight + FooterHeight)});
  br.LocalScale = {s, s};

  auto& fb = footerBgRT->Rect();
  fb.Place({0.5f, 0}, {0, -64 * s}, {1280, FooterHeight + 64});
  fb.LocalScale = {across, s};
  auto& fr = footerRT->Rect();
  fr.Place({0.5f, 0}, {0, 0}, {w / s, FooterHeight});
  fr.LocalScale = {s, s};

  paintedText->Owner().Rect().LocalScale = {s, s};
  auto& undo = undoButton->Owner().Rect();
  undo.Place({0.5f, 0}, {0, (FooterHeight + 40) * s}, UndoSize);
  undo.LocalScale = {s, s};
  // A phone's shape has no room in the tools' row: the colours' row, which scrolls anyway,
  // gives up its right end to the zoom buttons.
  constexpr float ZoomWidth = 2 * Size + Gap;
  auto& zoom = zoomRT->Rect();
  auto& colours = numbers->Owner().Rect();
  if (w / s >= ZoomRowWidth) {
    zoom.Place({1, 1}, {-(Margin + Size + 2 * Gap), -Gap}, {ZoomWidth, Size});
    // Set back explicitly, because an earlier layout for a narrow screen may have shortened the
    // row.
    colours.SizeDelta.X = -2 * NumbersInset;
    colours.AnchoredPosition.X = 0;
  } else {
    zoom.Place({1, 0}, {-NumbersInset, NumbersInset + (NumbersHeight - Size) / 2},
               {ZoomWidth, Size});
    // The width lost on the right is balanced by moving the centre left by half of it, so the
    // row's left edge stays 16 from the footer's.
    colours.SizeDelta.X = -2 * NumbersInset - ZoomWidth - Gap;
    colours.AnchoredPosition.X = -(ZoomWidth + Gap) / 2;
  }
  // The panels come and go, so each reference is asked first. The header is hidden while this one
  // shows, which is why it may sit 60 below the inset, in the header's place.
  if (auto* panel = gift123Info.Get()) {
    panel->Rect().Place({0.5f, 1}, {0, -(t + 60) * s}, Gift123Info::Size);
    panel->Rect().LocalScale = {s, s};
  }
  if (auto* panel = gift4Info.Get()) {
    panel->Rect().Place({0.5f, 1}, {0, -(t + HeaderHeight + 40) * s}, Gift4Info::Size);
    panel->Rect().LocalScale = {s, s};
  }
  if (auto* panel = saveNotice.Get()) {
    panel->Rect().Place({0.5f, 1}, {0, -(t + HeaderHeight + 30) * s}, SaveNotice::Size);
    panel->Rect().LocalScale = {s, s};
  }
}

void GameView::Update(double) {
  ui::Stage* stage = GetStage();
  if (stage && !(stage->ScreenSize() == laidOutFor)) Layout();
}

void GameView::SetPalette(const std::vector<picture::PaletteColor>& colors, bool colorAid) {
  // Kept here too: UpdateColorInfo checks indices against it and takes the colour from it.
  palette = colors;
  numbers->Init(palette, colorAid);
}

void GameView::ShowMessage(const std::string& text) {
  ui::Text& message =
      hud::AddText(*overlayRT, "MessageText", text, 56, ui::Skin::MutedText, {1100, 300});
  message.Wrap = true;
  message.Owner().Rect().LocalScale = {scaleFactor, scaleFactor};
}

void GameView::ShowMode(bool paintMode) {
  infoPanel->Owner().SetActive(!paintMode);
  statePanel->Owner().SetActive(paintMode);
}

// Body and footer are made active before OnGameActive runs, as its handler fills the colours' row
// and starts the picture. Later calls merely activate them again.
void GameView::GameActive() {
  bodyRT->SetActive(true);
  footerBgRT->SetActive(true);
  footerRT->SetActive(true);

  if (!gameActive && OnGameActive) OnGameActive();
  gameActive = true;
}

void GameView::ShowInfo(const std::array<std::int32_t, 4>& amounts, int level, int time) {
  gifts->Show(amounts);
  infoPanel->ShowLevel(level);
  infoPanel->ShowTime(time);
}

// Both panels are updated, though ShowMode hides one of them, so a change of mode shows the right
// count at once.
void GameView::UpdatePaintInfo(int paintedCount, int pixelTotal) {
  infoPanel->ShowPaint(paintedCount, pixelTotal);
  statePanel->ShowProcess(paintedCount, pixelTotal);
}

void GameView::UpdateColorInfo(int colorIx, int colorCount) {
  // With 12 colours, indices 0 to 11 are known. For another index the count goes out as 0 with a
  // default colour, no ring is lit and the row does not scroll.
  const bool known = colorIx >= 0 && colorIx < static_cast<int>(palette.size());
  statePanel->ShowColorInfo(
      colorIx, known ? colorCount : 0,
      known ? palette[static_cast<std::size_t>(colorIx)] : picture::PaletteColor{});
  // A known colour with a count of 0 loses its ring too, yet the row still moves to its button if
  // that is shown.
  numbers->Select(known && colorCount > 0 ? colorIx : -1);
  if (OnColorShown) OnColorShown(colorIx, known ? colorCount : 0);
  if (known) numbers->Reveal(colorIx);
}

void GameView::UpdateTimeInfo(int time) {
  infoPanel->ShowTime(time);
}

void GameView::PaintedAnimation(const std::string& text) {
  ui::Stage* stage = GetStage();
  ui::SceneObject& o = paintedText->Owner();
  // Must come before PaintedStart, which measures this text.
  paintedText->SetText(text);
  const ui::Vec2 screen = stage ? stage->ScreenSize() : ui::Vec2{1080, 1920};
  const auto at = paintView ? paintView->MarkerScreenPoint() : std::nullopt;
  const ui::Vec2 p = at ? *at : ui::Vec2{screen.X * 0.5f, screen.Y * 0.5f};
  const ui::Vec2 c = PaintedStart(p, screen);
  // The root's local space: y up from the screen's centre.
  const ui::Vec2 start{c.X - screen.X * 0.5f, screen.Y * 0.5f - c.Y};
  o.Rect().AnchoredPosition = start;
  o.SetActive(true);
  paintedText->Tint.A = 1;
  if (!stage) return;
  // The "active" animation: the count rises and fades.
  auto& tweens = stage->Tweens();
  // Stops a run still under way, so that two of them do not move the text at once.
  tweens.Kill(o);
  tweens.AnchorPos(o, ui::Vec2{start.X, start.Y + PaintedRise * scaleFactor}, PaintedSeconds)
      ->SetEase(ui::Ease::OutQuint);
  tweens.Fade(*paintedText, 0, PaintedSeconds)
      ->SetEase(ui::Ease::InSine)
      .OnComplete([ref = ui::ObjectRef(&o)] {
        // The object may be gone when the fade ends, hence the reference that is asked first.
        if (auto* object = ref.Get()) object->SetActive(false);
      });
}

// Picks the text's first centre in screen pixels. It begins 60 units above the touch, steps aside
// for a chest, and is then kept inside the screen's width and below the header, in that order.
// Design lengths are multiplied by s, because the text itself is scaled by it.
ui::Vec2 GameView::PaintedStart(ui::Vec2 touch, ui::Vec2 screen) {
  const float s = scaleFactor;
  const float rise = PaintedRise * s;
  const float halfHeight = paintedText->Owner().Rect().SizeDelta.Y * 0.5f * s;
  // Half the visible width: the text plus 40 units, but no more than its box. A preferred width of
  // 100 at s = 0.5 gives 140 * 0.5 * 0.5 = 35 pixels.
  const float halfWidth =
      std::min(paintedText->Owner().Rect().SizeDelta.X, paintedText->PreferredSize().X + 40) *
      0.5f * s;
  ui::Vec2 c{touch.X, touch.Y - 60 * s};  // screen pixels, y down: the text's centre
  // A chest found by this tap stays in sight: the count passes beside it.
  if (auto chest = paintView ? paintView->ChestScreenRect() : std::nullopt) {
    const bool acrossX = c.X + halfWidth > chest->X && c.X - halfWidth < chest->X + chest->Width;
    // Tests the whole path, from the lower edge at the start to the upper edge after the rise.
    const bool acrossY =
        c.Y + halfHeight > chest->Y && c.Y - rise - halfHeight < chest->Y + chest->Height;
    if (acrossX && acrossY) {
      const float gap = 16 * s;
      const float rightOf = chest->X + chest->Width + gap + halfWidth;
      // To the right if it fits, else to the left. For a chest at 900, 100 wide, on a screen of
      // 1080 with s = 1 and halfWidth 70, rightOf is 1086 and would end at 1156, so the centre
      // becomes 900 - 16 - 70 = 814.
      c.X = rightOf + halfWidth <= screen.X ? rightOf : chest->X - gap - halfWidth;
    }
  }
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // forbids, when the text is wider than the screen.
  c.X = std::clamp(c.X, halfWidth, std::max(halfWidth, screen.X - halfWidth));
  // The count rises but never into the header and its buttons.
  const float bodyTop = (OffsetY / s + HeaderHeight) * s;
  // The upper edge after the rise must not pass bodyTop: with bodyTop 200, rise 120 and halfHeight
  // 50, the centre starts at 370 or further down.
  c.Y = std::max(c.Y, bodyTop + rise + halfHeight);
  return c;
}

// Takes the full list of colours to hide, sorted ascending as binary_search requires. Colours
// missing from it are shown again: {1, 3} out of five hides 1 and 3 and shows 0, 2 and 4.
void GameView::HideNumbers(const std::vector<int>& colorIxs) {
  const int count = static_cast<int>(numbers->Buttons().size());
  for (int colorIx = 0; colorIx < count; ++colorIx) {
    if (std::ranges::binary_search(colorIxs, colorIx)) {
      numbers->HideNumber(colorIx);
    } else {
      numbers->ShowNumber(colorIx);
    }
  }
}

void GameView::InitGifts(const std::array<std::int32_t, 4>& amounts) {
  gifts->Init(amounts);
}

void GameView::UpdateGifts(const std::array<std::int32_t, 4>& amounts) {
  gifts->Show(amounts);
}

void GameView::ShowGiftCollecting(int giftId) {
  ui::Stage* stage = GetStage();
  if (!stage || giftId < 0 || giftId > 3) return;
  const ui::Vec2 screen = stage->ScreenSize();
  // Starts at the chest when the overlays know one, else at the screen's centre; the end point is
  // the centre of the gift's button.
  ui::Vec2 start{screen.X * 0.5f, screen.Y * 0.5f};
  if (paintView) {
    if (auto chest = paintView->Overlays().ChestPosition()) {
      start = paintView->State().Viewport().PositionToScreenPoint({chest->X, chest->Y + 1});
    }
  }
  const auto& button = gifts->giftButtons[static_cast<std::size_t>(giftId)]->button->Owner();
  const platform::RectF r = button.Rect().ScreenRect();
  giftCollecting->Show(giftId, start, {r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f});
}

void GameView::ShowHeaderAndFooter(bool show) {
  headerBgRT->SetActive(show);
  headerRT->SetActive(show);
  // The footer stays hidden before GameActive, even when the header returns.
  footerBgRT->SetActive(show && gameActive);
  footerRT->SetActive(show && gameActive);
}

// Replaces a panel still open and hides header and footer while the new one is up; with active
// false it removes the panel and brings them back.
void GameView::ShowGift123Info(bool active, const std::string& text) {
  if (auto* old = gift123Info.Get()) old->Destroy();
  gift123Info = nullptr;
  ShowHeaderAndFooter(!active);
  if (!active) return;
  ui::SceneObject& panel = overlayRT->CreateChild("Gift123Info");
  auto& info = panel.AddComponent<Gift123Info>();
  gift123Info = &panel;
  // Layout finds the panel through gift123Info, so that is assigned first; the panel then has its
  // size before Build fills it.
  Layout();
  info.Build(text, [this] {
    if (Actions.CancelGift) Actions.CancelGift();
  });
}

// Unlike the other gift panel, this one leaves header and footer in place and sits below the
// header.
void GameView::ShowGift4Info(const std::string& text, picture::PaletteColor background) {
  if (auto* old = gift4Info.Get()) old->Destroy();
  ui::SceneObject& panel = overlayRT->CreateChild("Gift4Info");
  auto& info = panel.AddComponent<Gift4Info>();
  gift4Info = &panel;
  Layout();
  info.Build(text, background);
}

void GameView::ShowSaveNotice(const std::string& text) {
  // One notice at a time: a newer text takes the place of the old.
  if (auto* old = saveNotice.Get()) old->Destroy();
  ui::SceneObject& panel = overlayRT->CreateChild("SaveNotice");
  auto& notice = panel.AddComponent<SaveNotice>();
  saveNotice = &panel;
  Layout();
  notice.Build(text);
}

void GameView::ShowLikeToggle(bool isOn) {
  // Changes the look alone; a notifying change would call Actions.Like as a press does.
  likeToggle->SetIsOnWithoutNotify(isOn);
}

void GameView::ShowUndo(bool visible) {
  undoButton->Owner().SetActive(visible);
}

void GameView::ShowLikeCount(int likeCount) {
  likeText->SetText(content::AbbreviateNumber(static_cast<float>(likeCount)));
}

// Both ways end in true, even with no action assigned.
bool GameView::OnBack() {
  // The pixel gift hint hides the back button: back closes the hint first, as its
  // close button does, and the gift is kept.
  if (gift123Info.Get()) {
    if (Actions.CancelGift) Actions.CancelGift();
    return true;
  }
  if (Actions.Back) Actions.Back();
  return true;
}

}  // namespace tinfold::game::view
