#pragma once

namespace tinfold::game {

// What the paint controller calls back after its actions; the game controller.
class PaintListener {
 public:
  virtual ~PaintListener() = default;
  virtual void UpdatePaintInfo() = 0;
  virtual void UpdateColorInfo() = 0;
  virtual void UpdateColorInfo(int colorIx) = 0;
  virtual void OnOpenChest(int giftId) = 0;
  virtual void OnGiftDone() = 0;
  // After a tap or a stroke that painted cells and can be taken back (`bomb`: the bomb
  // was on); after its recount.
  virtual void OnUndoable(bool bomb) { (void)bomb; }
};

}  // namespace tinfold::game
