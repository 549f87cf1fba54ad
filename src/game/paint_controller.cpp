/*
 * Carries out painting on the open picture and keeps the view, the selected colour and the counts
 * in step with it. A tap or stroke part goes through PaintCell to either the gift or the tools,
 * then EndAction closes the history action, and only then do the refresh, the recount and the undo
 * notice follow. Start must come first: the public actions do nothing before it, but the helpers
 * that read paintTools directly rely on it being set.
 */
#include "game/paint_controller.hpp"

#include "game/gift_rules.hpp"

#include <cmath>
#include <limits>
#include <string>

namespace tinfold::game {

using picture::Int2;
using platform::Vec2;

void PaintController::Start(picture::PaintData& data, picture::PaintHistory* into) {
  paintData = &data;
  history = into;
  paintTools.emplace(data);
  paintTools->RecordInto(history);
  // Made once and shared by every label snapshot, so a refresh need not duplicate the palette
  // indices.
  sharedIndexs = std::make_shared<const std::vector<std::uint8_t>>(data.Indexs);
  chest.Start(*paintTools);
}

void PaintController::Paint(Vec2 position) {
  if (!paintTools) return;
  const Int2 pixel = FindNearEmpty(position);
  if (!paintTools->CanPaint(pixel)) return;
  view.InputPoint(pixel);
  // Read before painting, so the undo notice reflects the state the tap began with, whatever the
  // gift callback does to CurrentGift.
  const bool bomb = Bomb && model.CurrentGift < 0;
  PaintCell(pixel);
  EndAction(true);
  strokeOpen = false;
  view.PaintRefresh();
  model.ColorIx = paintTools->PicIx(pixel);
  gameController.UpdateColorInfo();
  gameController.UpdatePaintInfo();
  Ended(bomb);
}

void PaintController::PaintCell(Int2 pixel) {
  if (model.CurrentGift < 0) {
    ToolPaint(pixel);
    return;
  }
  const auto gift = static_cast<std::size_t>(model.CurrentGift);
  // CurrentGift counts from 0 and the logged name from 1: gift 0 is logged as "gift_1".
  analytics.LogEvent("gifts", "gift_" + std::to_string(model.CurrentGift + 1), 1);
  GiftPaint(pixel, GiftCells(model.Gifts[gift], remoteConfig));
}

void PaintController::BrushPaint(std::span<const Int2> cells, bool strokeStart) {
  if (!paintTools) return;
  if (strokeStart) strokeOpen = false;
  std::optional<Int2> last;
  const bool bomb = Bomb && model.CurrentGift < 0;
  for (const Int2 cell : cells) {
    // Checked cell by cell, since a fill or bomb on an earlier cell may have painted this one.
    if (!paintTools->CanPaint(cell)) continue;
    PaintCell(cell);
    last = cell;
  }
  if (!last) return;
  // A frame's part of a stroke is one step of the time-lapse; an undo takes the stroke.
  EndAction(true, strokeOpen);
  strokeOpen = true;
  view.InputPoint(*last);
  view.PaintRefresh();
  model.ColorIx = paintTools->PicIx(*last);
  gameController.UpdateColorInfo();
  gameController.UpdatePaintInfo();
  Ended(bomb);
}

bool PaintController::Undo() {
  if (!paintTools || !history || undoActions == 0) return false;
  std::vector<std::int32_t> cells;
  for (; undoActions > 0; --undoActions) {
    const auto action = history->DropLastAction();
    cells.insert(cells.end(), action.begin(), action.end());
  }
  // If the brush is still down, its next part starts a new undo step instead of joining the one
  // just removed.
  strokeOpen = false;
  if (cells.empty()) return false;
  auto& marks = *paintData->Process;
  for (const auto cell : cells) marks[static_cast<std::size_t>(cell)] = 0;
  view.PaintRefresh();
  gameController.UpdateColorInfo();
  gameController.UpdatePaintInfo();
  return true;
}

Int2 PaintController::FindNearEmpty(Vec2 position) const {
  // Floor, not a plain cast: -0.3 must become -1, or a touch just outside the edge would count as
  // cell 0.
  const Int2 pixel{static_cast<int>(std::floor(position.X)),
                   static_cast<int>(std::floor(position.Y))};
  if (paintTools->CanPaint(pixel)) return pixel;
  std::optional<Int2> best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < NearCell.size(); ++i) {
    const Int2 candidate{pixel.X + NearCell[i].X, pixel.Y + NearCell[i].Y};
    if (!paintTools->CanPaint(candidate)) continue;
    // Measured to the pixel's outer corner plus the direction, not to its centre.
    const float dx = position.X - (static_cast<float>(pixel.X) + NearPos[i].X);
    const float dy = position.Y - (static_cast<float>(pixel.Y) + NearPos[i].Y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // For a touch at (4.9, 4.2) on painted cell (4, 4), the right neighbour measures about 0.22
    // and the upper one 1.20, so the right one wins if open. With no open neighbour the painted
    // cell itself is returned, so callers must check CanPaint again.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best.value_or(pixel);
}

void PaintController::ToolPaint(Int2 pixel) {
  chest.BeginPaint(pixel, remoteConfig);
  if (Bucket) paintTools->Fill(pixel);
  if (Bomb) {
    paintTools->Area(pixel, BombReach);
    const auto& c = paintData->Palette[static_cast<std::size_t>(paintTools->PicIx(pixel))];
    view.AreaHighlight(pixel, picture::PaletteColor{c.R + 0.2f, c.G + 0.2f, c.B + 0.2f, c.A + 1.0f},
                       BombReach);
  }
  chest.EndPaint();
  if (chest.GiftId >= 0) gameController.OnOpenChest(chest.GiftId);
}

void PaintController::GiftPaint(Int2 pixel, int count) {
  paintTools->SpreadPaint(pixel, count);
  gameController.OnGiftDone();
}

void PaintController::ColorFill(int colorIx) {
  if (!paintTools) return;
  paintTools->ColorFill(colorIx);
  // If the fill painted anything, this also sets undoActions to 0, so an earlier tap can no longer
  // be taken back.
  EndAction(false);  // a gift button, not a tap in the wrong place
  strokeOpen = false;
  view.PaintRefresh();
  model.ColorIx = colorIx;
  gameController.OnGiftDone();
  gameController.UpdateColorInfo();
  gameController.UpdatePaintInfo();
}

void PaintController::Search(int colorIx) {
  if (!paintTools) return;
  const auto cell = paintTools->FindEmptyPixelByColorIx(colorIx);
  gameController.UpdateColorInfo(colorIx);
  if (cell) view.ZoomInAnimation(Vec2{static_cast<float>(cell->X), static_cast<float>(cell->Y)});
}

void PaintController::StartGame() {
  if (!paintTools) return;
  const auto cell = paintTools->FindEmptyPixel(Int2{paintData->Width / 2, paintData->Height / 2});
  if (cell) view.ZoomInAnimation(Vec2{static_cast<float>(cell->X), static_cast<float>(cell->Y)});
}

int PaintController::NumberInIx(int ix) const {
  return paintTools->Painted(ix) ? -1 : paintTools->PicIx(ix);
}

std::shared_ptr<const CellLabels> PaintController::LabelSnapshot() const {
  // Without a picture or its marks there is nothing to label, and the label refresh stops on null.
  if (!paintData || !paintData->Process) return nullptr;
  auto labels = std::make_shared<CellLabels>();
  labels->Width = paintData->Width;
  labels->Height = paintData->Height;
  labels->Indexs = sharedIndexs;
  labels->Marks = *paintData->Process;
  return labels;
}

}  // namespace tinfold::game
