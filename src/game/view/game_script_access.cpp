/*
 * Lets scripted runs drive and question the live game much as a player would. Nothing is kept
 * between calls: the scene is looked up anew through Find, so a scene change leaves no old pointer
 * behind. Playing is the common gate for TakesTouches and Locate, while PaintedCount and
 * ReachesPicture make looser checks of their own. Refusals come back as a Fail with a message, or
 * as false or no value.
 */
#include "game/view/game_script_access.hpp"

#include "engagement/analytics.hpp"
#include "engagement/analytics_events.hpp"
#include "popups/stage_opener.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "screens/screen_names.hpp"
#include "ui/control_query.hpp"
#include "ui/scene.hpp"
#include "ui/toggle.hpp"

namespace tinfold::game::view {

namespace {

std::string ActiveName(ui::Stage& stage) {
  ui::Scene* scene = stage.Scenes().ActiveScene();
  return scene ? scene->Name() : std::string("none");
}

}  // namespace

// The object name has to match the one RegisterGameScene gives; a missing scene, object or
// component gives null.
GameScene* GameScriptAccess::Find(ui::Stage& stage) {
  ui::Scene* scene = stage.Scenes().FindScene(GameScene::SceneName);
  ui::SceneObject* object = scene ? scene->FindObject("GameController") : nullptr;
  return object ? object->GetComponent<GameScene>() : nullptr;
}

Result<std::string> GameScriptAccess::OpenPicture(ui::Stage& stage, popups::StageOpener& opener,
                                                  const content::ServiceHub& hub,
                                                  const std::string& pictureName) {
  // The checks come before the first change, so a refused call logs and counts nothing.
  if (ActiveName(stage) != screens::ScreenNames::LobbyScene) {
    return Fail("pictures open from the lobby, but '" + ActiveName(stage) + "' is active");
  }
  if (opener.Pending()) return Fail("another screen is opening");
  const content::Services* services = hub.Get();
  if (!services) return Fail("the game's services are not there yet");
  content::GameService* game = &services->Game;
  content::PlayerService* player = &services->Player;
  // Being listed in either Data or Import is enough.
  if (!game->Data.Pictures.Find(pictureName) && !game->Import.Pictures.Find(pictureName)) {
    return Fail("there is no picture named '" + pictureName + "'");
  }
  const auto* save = game->Save.Pictures.Find(pictureName);
  // No save means not finished, which leads to the game scene.
  const bool finished = save && save->IsFinished();
  const std::string scene =
      finished ? screens::ScreenNames::CompletedScene : screens::ScreenNames::GameScene;
  if (!opener.IsRegistered(scene)) return Fail("there is no scene \"" + scene + "\"");
  // What the picture button does, in its order.
  if (finished) {
    opener.ReleaseUnusedAssets();
    opener.Open(screens::CompletedParameters{pictureName});
    return scene;
  }
  // Without analytics the opening goes unlogged but is still counted below.
  if (auto* analytics = services->Analytics) {
    analytics->LogEvent(engagement::events::SelectImages, "normal_image", 1);
  }
  opener.ReleaseUnusedAssets();
  player->PictureOpenedCount += 1;
  opener.Open(screens::GameParameters{pictureName});
  return scene;
}

// Besides the controller's state, the picture view must have started and no other scene may hold
// the input. A true result also tells the callers that the scene, its controller and its picture
// view exist.
bool GameScriptAccess::Playing(ui::Stage& stage) {
  GameScene* scene = Find(stage);
  if (!scene || !scene->Controller() || !scene->Picture()) return false;
  return scene->Controller()->CurrentState() == GameController::State::Playing &&
         scene->Picture()->Started() && stage.Scenes().InputScene() == scene->GetScene();
}

// The second lookup goes without a null check because Playing has just vouched for it.
bool GameScriptAccess::TakesTouches(ui::Stage& stage) {
  return Playing(stage) &&
         Find(stage)->Picture()->State().CurrentPhase() == PaintViewState::Phase::None;
}

Result<void> GameScriptAccess::SetTool(ui::Stage& stage, std::string_view tool, bool on) {
  const char* name = tool == "bucket" ? "BucketToggle" : tool == "bomb" ? "BombToggle" : nullptr;
  if (!name) return Fail("the tools are bucket and bomb, not '" + std::string(tool) + "'");
  auto control = ui::FindControl(stage, name);
  auto* toggle = control ? control->Object->GetComponent<ui::Toggle>() : nullptr;
  if (!toggle) {
    return Fail(std::string("the ") + std::string(tool) + " toggle is not shown on '" +
                ActiveName(stage) + "'");
  }
  // A press flips the toggle, so it is sent only when the state differs: asking for the bucket
  // while it is on changes nothing.
  if (toggle->IsOn() != on) toggle->Press();
  return {};
}

Result<int> GameScriptAccess::PaintedCount(ui::Stage& stage) {
  GameScene* scene = Find(stage);
  // Looser than Playing: loaded paint data is enough, so the count can be read while another scene
  // has the input.
  if (!scene || !scene->Controller() || !scene->Controller()->PaintData) {
    return Fail("no picture is open (the active scene is '" + ActiveName(stage) + "')");
  }
  return scene->Controller()->GameViewModel.PaintedCount;
}

std::optional<GameScriptAccess::PictureOnScreen> GameScriptAccess::Locate(ui::Stage& stage,
                                                                          picture::Int2 cell) {
  if (!Playing(stage)) return std::nullopt;
  GameScene& scene = *Find(stage);
  const picture::PaintData& data = *scene.Controller()->PaintData;
  // Valid cells run from 0 to Width - 1 and Height - 1; on a picture 20 wide, X = 20 is outside.
  if (cell.X < 0 || cell.Y < 0 || cell.X >= data.Width || cell.Y >= data.Height) {
    return std::nullopt;
  }
  const PaintViewState& state = scene.Picture()->State();
  const PaintViewport& viewport = state.Viewport();
  // Half a cell is added to aim at the middle, so cell (3, 5) is converted as (3.5, 5.5). The
  // cell's width is the screen distance between x = 0 and x = 1, and so follows the current zoom.
  PictureOnScreen where;
  where.Size = {data.Width, data.Height};
  where.Body = scene.Hud()->Body().Rect().ScreenRect();
  where.CellCentre = viewport.PositionToScreenPoint(
      {static_cast<float>(cell.X) + 0.5f, static_cast<float>(cell.Y) + 0.5f});
  where.CellPixels =
      viewport.PositionToScreenPoint({1, 0}).X - viewport.PositionToScreenPoint({0, 0}).X;
  where.PaintMode = state.IsPaintMode();
  where.Moving = viewport.Moving() || viewport.Dragging();
  return where;
}

bool GameScriptAccess::ReachesPicture(ui::Stage& stage, platform::Vec2 screenPoint) {
  GameScene* scene = Find(stage);
  ui::Scene* input = stage.Scenes().InputScene();
  if (!scene || !input || input != scene->GetScene()) return false;
  // The hit has to be the body itself; a control above it gives another object.
  return stage.Events().Raycast(*input, screenPoint) == &scene->Hud()->Body();
}

}  // namespace tinfold::game::view
