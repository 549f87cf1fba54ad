#pragma once

#include <functional>
#include <vector>

#include "game/view/color_buttons.hpp"
#include "game/view/gift_buttons.hpp"
#include "game/view/hud_panels.hpp"
#include "game/view/paint_view.hpp"
#include "game/view_interfaces.hpp"
#include "picture/color.hpp"
#include "ui/component.hpp"
#include "ui/pointer_events.hpp"
#include "ui/text.hpp"
#include "ui/toggle.hpp"

namespace tinfold::game::view {

// What the HUD's controls ask for; the scene wires them to the game controller.
struct GameViewActions {
  std::function<void()> Back, Info, Help, GiftHelp, CancelGift, Hint, Undo, ZoomIn, ZoomOut;
  std::function<void(bool)> Like, Bucket, Bomb;
  std::function<void(int giftId)> Gift;
  std::function<void(int colorIx)> SelectColor;
};

// The game scene's HUD: header (back, like, panels, help, info), body (the picture,
// hidden until it has loaded), footer (tools, gifts, colour buttons) and what plays
// over them (painted count, gift hints, flying gift). Laid out for the design size
// 1280 × 2272 and scaled by s = min(w / 1280, h / 2272); backgrounds stretch to the
// screen's width.
class GameView final : public ui::Component, public game::IGameView, public ui::SceneInputHandler {
 public:
  static constexpr float HeaderHeight = 200;
  static constexpr float FooterHeight = 360;
  static constexpr float PaintedSeconds = 0.8f;
  static constexpr float PaintedRise = 120;  // design units
  // The footer width (design units) from which the zoom buttons fit in the tools' row.
  static constexpr float ZoomRowWidth = 1280 + 2 * 132 + 3 * 24;

  GameViewActions Actions;
  // Runs in GameActive: the scene starts the picture's components there.
  std::function<void()> OnGameActive;
  // The colour the state panel shows now, with its open cells (0: none shown).
  std::function<void(int colorIx, int colorCount)> OnColorShown;
  float OffsetY = 0;  // the display's top offset, pixels
  // The picture view in the body, for the marker and chest positions.
  PaintView* paintView = nullptr;

  // Builds every control (the body and footer hidden) and lays them out.
  void Build();
  ui::SceneObject& Body() { return *bodyRT; }
  // The palette of the open picture: colour buttons and the selected colour.
  void SetPalette(const std::vector<picture::PaletteColor>& palette, bool colorAid = false);
  // A message in the middle of the screen (a picture that cannot be opened).
  void ShowMessage(const std::string& text);
  // Overview mode shows the info panel, paint mode the state panel.
  void ShowMode(bool paintMode);

  // game::IGameView
  void GameActive() override;
  void ShowInfo(const std::array<std::int32_t, 4>& gifts, int level, int time) override;
  void UpdatePaintInfo(int paintedCount, int pixelTotal) override;
  void UpdateColorInfo(int colorIx, int colorCount) override;
  void UpdateTimeInfo(int time) override;
  void PaintedAnimation(const std::string& text) override;
  void HideNumbers(const std::vector<int>& colorIxs) override;
  void InitGifts(const std::array<std::int32_t, 4>& gifts) override;
  void UpdateGifts(const std::array<std::int32_t, 4>& gifts) override;
  void ShowGiftCollecting(int giftId) override;
  void ShowGift123Info(bool active, const std::string& text) override;
  void ShowGift4Info(const std::string& text, picture::PaletteColor background) override;
  void ShowLikeToggle(bool isOn) override;
  void ShowLikeCount(int likeCount) override;
  void ShowUndo(bool visible) override;
  void ShowSaveNotice(const std::string& text) override;

  // Escape and the phone's back key leave the picture, as the back button does;
  // while the pixel gift hint is up they close it instead.
  bool OnBack() override;

  float ScaleFactor() const { return scaleFactor; }
  InfoPanel& Info() { return *infoPanel; }
  StatePanel& State() { return *statePanel; }
  Numbers& ColorButtons() { return *numbers; }
  Gifts& GiftButtons() { return *gifts; }
  ui::Toggle& LikeToggle() { return *likeToggle; }
  ui::Toggle& BucketToggle() { return *bucketToggle; }
  ui::Toggle& BombToggle() { return *bombToggle; }
  ui::Button& HintButton() { return *hintButton; }
  ui::Button& UndoButton() { return *undoButton; }
  ui::Text& LikeText() { return *likeText; }
  ui::Text& PaintedText() { return *paintedText; }
  ui::SceneObject* Gift123Panel() const { return gift123Info.Get(); }
  ui::SceneObject* Gift4Panel() const { return gift4Info.Get(); }
  ui::SceneObject* SaveNoticePanel() const { return saveNotice.Get(); }
  bool HeaderShown() const { return headerRT->ActiveSelf(); }
  bool FooterShown() const { return footerRT->ActiveSelf(); }

 protected:
  void Update(double dt) override;

 private:
  void BuildHeader();
  void BuildFooter();
  void Layout();
  void ShowHeaderAndFooter(bool show);
  // Where the painted count starts (screen pixels, y down, its centre) for a tap at
  // `touch`: beside a chest that just popped up, and low enough that its rise ends
  // below the header.
  ui::Vec2 PaintedStart(ui::Vec2 touch, ui::Vec2 screen);

  ui::SceneObject* bgGO = nullptr;
  ui::SceneObject* bodyRT = nullptr;
  ui::SceneObject* headerBgRT = nullptr;
  ui::SceneObject* headerRT = nullptr;
  ui::SceneObject* footerBgRT = nullptr;
  ui::SceneObject* footerRT = nullptr;
  ui::SceneObject* flyoutRT = nullptr;
  ui::SceneObject* overlayRT = nullptr;
  InfoPanel* infoPanel = nullptr;
  StatePanel* statePanel = nullptr;
  Numbers* numbers = nullptr;
  Gifts* gifts = nullptr;
  GiftCollecting* giftCollecting = nullptr;
  ui::Text* paintedText = nullptr;
  ui::Toggle* likeToggle = nullptr;
  ui::Toggle* bucketToggle = nullptr;
  ui::Toggle* bombToggle = nullptr;
  ui::Button* hintButton = nullptr;
  ui::Button* undoButton = nullptr;
  ui::SceneObject* zoomRT = nullptr;  // ZoomInButton and ZoomOutButton, for the mouse
  ui::Text* likeText = nullptr;
  float scaleFactor = 1;
  ui::Vec2 laidOutFor;
  bool gameActive = false;
  std::vector<picture::PaletteColor> palette;
  ui::ObjectRef gift123Info, gift4Info, saveNotice;
};

}  // namespace tinfold::game::view
