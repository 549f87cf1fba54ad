#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/color.hpp"
#include "picture/int2.hpp"
#include "platform/graphics.hpp"

namespace tinfold::game {

// What the game scene's logic asks its views to show. The views implement these
// with controls and textures; tests implement them with recorders. Positions are
// picture units: (0, 0) is the outer corner of cell (0, 0), one unit per cell.

// The picture view, as the paint controller and the chest use it.
class IPaintView {
 public:
  virtual ~IPaintView() = default;
  // Moves the touch marker onto the cell.
  virtual void InputPoint(picture::Int2 pixel) = 0;
  // Uploads PaintData.Process into the paint mask.
  virtual void PaintRefresh() = 0;
  // The bomb highlight: centred on the cell, `color` already lightened, 20 × step + 10
  // in size, playing its "active" animation.
  virtual void AreaHighlight(picture::Int2 pixel, picture::PaletteColor color, int step) = 0;
  // The animated zoom to a picture position (PaintViewState::ZoomInAnimation).
  virtual void ZoomInAnimation(platform::Vec2 position) = 0;
};

// The chest object on the picture.
class IChestView {
 public:
  virtual ~IChestView() = default;
  virtual void SetVisible(bool visible) = 0;
  // Places the chest with its lower-left corner at the position and plays its
  // pop-up animation (trigger "active").
  virtual void PopUp(platform::Vec2 position) = 0;
};

// The scene's HUD (header, footer, panels, gift buttons, colour buttons).
class IGameView {
 public:
  virtual ~IGameView() = default;

  // Shows the body and the footer, hidden until the picture has loaded.
  virtual void GameActive() = 0;
  // Gift buttons (amounts), the level badge and the time.
  virtual void ShowInfo(const std::array<std::int32_t, 4>& gifts, int level, int time) = 0;
  virtual void UpdatePaintInfo(int paintedCount, int pixelTotal) = 0;
  // The selected colour with its open cells; colorCount 0 hides the colour group.
  virtual void UpdateColorInfo(int colorIx, int colorCount) = 0;
  virtual void UpdateTimeInfo(int time) = 0;
  // The "-n" text, played at the touch marker.
  virtual void PaintedAnimation(const std::string& text) = 0;
  // Hides the colour buttons of the done colours (ascending) and shows the others.
  virtual void HideNumbers(const std::vector<int>& colorIxs) = 0;

  // Gift buttons: Init once (SetNumbers), Update after each change (UpdateNumbers).
  virtual void InitGifts(const std::array<std::int32_t, 4>& gifts) = 0;
  virtual void UpdateGifts(const std::array<std::int32_t, 4>& gifts) = 0;
  // The flying gift from the chest to the button of giftId.
  virtual void ShowGiftCollecting(int giftId) = 0;
  // The pixel gift hint with its text (active), or its removal; the header and
  // footer hide while it shows.
  virtual void ShowGift123Info(bool active, const std::string& text) = 0;
  // The colour gift notice, removing itself after 2 seconds.
  virtual void ShowGift4Info(const std::string& text, picture::PaletteColor background) = 0;

  // The undo button, shown for a few seconds after a bomb tap.
  virtual void ShowUndo(bool visible) = 0;

  // Sets the like toggle without firing its change event.
  virtual void ShowLikeToggle(bool isOn) = 0;
  virtual void ShowLikeCount(int likeCount) = 0;

  // A one-line notice over the picture that a save failed; it goes by itself and never
  // stops play.
  virtual void ShowSaveNotice(const std::string& text) { (void)text; }
};

}  // namespace tinfold::game
