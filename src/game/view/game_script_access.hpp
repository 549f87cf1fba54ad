#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/view/game_scene.hpp"
#include "picture/int2.hpp"
#include "platform/graphics.hpp"
#include "platform/result.hpp"
#include "ui/stage.hpp"

namespace tinfold::game::view {

// What scripted runs and tests ask of the scene "Game": opening a picture as the
// lobby does, the tool toggles, where a cell is on screen and whether a finger
// there would reach the picture. Driving the frames is the caller's business.
class GameScriptAccess {
 public:
  GameScriptAccess() = delete;

  // The scene's composition while "Game" is loaded, else none.
  static GameScene* Find(ui::Stage& stage);
  // As a picture button on the lobby, only from the lobby and one opening at a time:
  // "Game" for a picture that is not finished (the opening counted and logged as
  // the button does), "Completed" for a finished one. The scene it opens.
  static Result<std::string> OpenPicture(ui::Stage& stage, popups::StageOpener& opener,
                                         const content::ServiceHub& services,
                                         const std::string& pictureName);
  // The picture has loaded and the scene "Game" has the input.
  static bool Playing(ui::Stage& stage);
  // The picture takes touches: playing, drawn, and no zoom animation running.
  static bool TakesTouches(ui::Stage& stage);
  // Switches "bucket" or "bomb" as a tap on its toggle would (nothing when it is
  // already so); an error when the toggle is not shown.
  static Result<void> SetTool(ui::Stage& stage, std::string_view tool, bool on);
  static Result<int> PaintedCount(ui::Stage& stage);

  // The picture as a finger sees it.
  struct PictureOnScreen {
    picture::Int2 Size;         // cells
    platform::RectF Body;       // the area in which touches count, pixels
    platform::Vec2 CellCentre;  // the asked cell's centre, pixels, y down
    float CellPixels = 0;       // a cell's width on screen
    bool PaintMode = false;
    bool Moving = false;  // a fling still glides
  };
  // None when no picture is playing or the cell lies outside it.
  static std::optional<PictureOnScreen> Locate(ui::Stage& stage, picture::Int2 cell);
  // A press at the point would land on the picture (no control over it).
  static bool ReachesPicture(ui::Stage& stage, platform::Vec2 screenPoint);
};

}  // namespace tinfold::game::view
