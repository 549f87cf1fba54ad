#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>

#include "engagement/analytics.hpp"
#include "game/cell_labels.hpp"
#include "game/chest.hpp"
#include "game/paint_listener.hpp"
#include "game/view_interfaces.hpp"
#include "picture/game_view_model.hpp"
#include "picture/paint_tools.hpp"
#include "remote/remote_config.hpp"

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
  // Cells the bomb paints on each side of the tapped one.
  int BombReach = BombStep;

  // The tap action, at a position in picture units.
  void Paint(platform::Vec2 position);
  // A brush stroke of the mouse: every open cell of `cells` painted as a tap on it
  // would (the tools that are on, the chest's roll, a pixel gift on the first), and
  // then one upload, one selected colour (the last cell's) and one recount. Painted
  // cells are passed over: a stroke never spills onto their neighbours. A stroke comes
  // frame by frame; `strokeStart` marks its first part, and an undo takes the whole
  // stroke back.
  void BrushPaint(std::span<const picture::Int2> cells, bool strokeStart = true);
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
  bool CanUndo() const { return undoActions > 0; }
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

  // Closes the action. `tap`: a tap or a stroke's part, which Undo can take back;
  // `continues`: a part of the stroke the last undoable action belongs to. An action that
  // painted nothing is none, and leaves what Undo would take back as it was.
  void EndAction(bool tap, bool continues = false) {
    added = false;
    if (!history) return;
    const auto actions = history->ActionCount();
    history->EndAction();
    added = history->ActionCount() > actions;
    if (!added) return;
    undoActions = !tap ? 0 : continues && undoActions > 0 ? undoActions + 1 : 1;
  }
  // After a tap's recount.
  void Ended(bool bomb) {
    if (added && undoActions > 0) gameController.OnUndoable(bomb);
  }

  picture::PaintData* paintData = nullptr;
  picture::PaintHistory* history = nullptr;
  // The history's last actions an undo takes back: one for a tap, a stroke's parts.
  std::size_t undoActions = 0;
  bool added = false;       // the last action painted something
  bool strokeOpen = false;  // the last action was a stroke's part, and the stroke goes on
  std::optional<picture::PaintTools> paintTools;
  std::shared_ptr<const std::vector<std::uint8_t>> sharedIndexs;
};

}  // namespace tinfold::game
