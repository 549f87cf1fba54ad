#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>

#include "content/remote_config.hpp"
#include "engagement/analytics.hpp"
#include "game/cell_labels.hpp"
#include "game/chest.hpp"
#include "game/paint_listener.hpp"
#include "game/view_interfaces.hpp"
#include "picture/game_view_model.hpp"
#include "picture/paint_tools.hpp"

namespace tinfold::game {

// Turns a tap on the picture into a painting action: picks the cell, rolls the
// chest, runs the switched-on tools or the pixel gift being applied, uploads the
// marks, selects the tapped colour and hands over for the recount.
class PaintController {
 public:
  static constexpr float CrossP = 0.707106f;
  // Offsets of the eight neighbours and the centre, by direction, and their cells.
  static constexpr std::array<platform::Vec2, 9> NearPos{{{-CrossP, CrossP},
                                                          {0, 1},
                                                          {CrossP, CrossP},
                                                          {-1, 0},
                                                          {0, 0},
                                                          {1, 0},
                                                          {-CrossP, -CrossP},
                                                          {0, -1},
                                                          {CrossP, -CrossP}}};
  static constexpr std::array<picture::Int2, 9> NearCell{
      {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
  static constexpr int BombStep = 3;

  PaintController(picture::GameViewModel& model, PaintListener& gameController, IPaintView& view,
                  Chest& chest, const content::RemoteConfig& remoteConfig,
                  engagement::Analytics& analytics)
      : model(model),
        gameController(gameController),
        view(view),
        chest(chest),
        remoteConfig(remoteConfig),
        analytics(analytics) {}

  // When the scene's body starts: takes the open picture (with its Process) and
  // makes the tools; the chest starts with them.
  // `history` (may be null) records each action's newly painted cells; it must outlive
  // the controller.
  void Start(picture::PaintData& paintData, picture::PaintHistory* history = nullptr);
  bool Started() const { return paintTools.has_value(); }

  // The tool toggles, read at the time of each tap.
  bool Bucket = true;
  bool Bomb = false;

  // The tap action, at a position in picture units.
  void Paint(platform::Vec2 position);
  // A brush stroke of the mouse: every open cell of `cells` painted as a tap on it
  // would (the tools that are on, the chest's roll, a pixel gift on the first), and
  // then one upload, one selected colour (the last cell's) and one recount. Painted
  // cells are passed over: a stroke never spills onto their neighbours.
  void BrushPaint(std::span<const picture::Int2> cells);
  // The tapped cell when open, else the open neighbour nearest to the touch in its
  // direction (lower index on ties), else the tapped cell.
  picture::Int2 FindNearEmpty(platform::Vec2 position) const;
  void ToolPaint(picture::Int2 pixel);
  void GiftPaint(picture::Int2 pixel, int count);
  // The colour gift.
  void ColorFill(int colorIx);
  // A colour button: shows the colour and zooms to its first open cell.
  void Search(int colorIx);
  // The first zoom, to the open cell nearest the centre in spiral order.
  void StartGame();
  // Takes the last tap or stroke back (one level): its newly painted cells open again and
  // leave the history, then the upload and the recount. A gift it used stays used, and
  // one its chest gave stays given. False when there is nothing to take back.
  bool Undo();
  bool CanUndo() const { return undoable; }
  // -1 when cell id ix is painted, else its palette index.
  int NumberInIx(int ix) const;
  // The label source of a label refresh (see CellLabels).
  std::shared_ptr<const CellLabels> LabelSnapshot() const;

  picture::PaintTools& Tools() { return *paintTools; }
  picture::PaintData* Data() const { return paintData; }

 private:
  // Steps 3 and 4 of the tap action: the tools, or the pixel gift being applied.
  void PaintCell(picture::Int2 pixel);

  picture::GameViewModel& model;
  PaintListener& gameController;
  IPaintView& view;
  Chest& chest;
  const content::RemoteConfig& remoteConfig;
  engagement::Analytics& analytics;

  // Closes the action; `tap`: a tap or stroke, which Undo can take back.
  void EndAction(bool tap) {
    if (!history) return;
    const auto actions = history->ActionCount();
    history->EndAction();
    // A tap that painted nothing left no action: the one before it stays as it is.
    undoable = tap && history->ActionCount() > actions;
  }
  // After a tap's recount.
  void Ended(bool bomb) {
    if (undoable) gameController.OnUndoable(bomb);
  }

  picture::PaintData* paintData = nullptr;
  picture::PaintHistory* history = nullptr;
  bool undoable = false;
  std::optional<picture::PaintTools> paintTools;
  std::shared_ptr<const std::vector<std::uint8_t>> sharedIndexs;
};

}  // namespace tinfold::game
