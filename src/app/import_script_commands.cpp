/*
 * Registers two script commands for importing a photo: one starts the import from the lobby and
 * runs frames until it ends, the other sets a slider on the import screen. Both judge where they
 * are by the scene that has the input and look the import view up anew instead of keeping a
 * pointer. Checks made at registration see only the arguments; whatever depends on the stage is
 * checked when the command runs.
 */
#include "app/import_script_commands.hpp"

#include <filesystem>

#include "import/native_service.hpp"
#include "import/view/import_view.hpp"
#include "popups/stage_opener.hpp"
#include "screens/screen_names.hpp"
#include "ui/scene.hpp"

namespace tinfold::app {
namespace {

using import::ImportController;
using import::ImportView;

// Frames of 1/60 s that the analysis of a photo may take in a script (the frames wait
// for the background work anyway).
constexpr int AnalysisFrames = 1800;

std::string InputSceneName(ui::Stage& stage) {
  auto* scene = stage.Scenes().InputScene();
  return scene ? scene->Name() : std::string("none");
}

// Null covers both a missing scene and a scene without the view, so callers need one check.
ImportView* FindImportView(ui::Stage& stage) {
  ui::Scene* scene = stage.Scenes().FindScene(screens::ScreenNames::ImportScene);
  if (!scene) return nullptr;
  std::vector<ImportView*> views;
  scene->Root().GetComponentsInChildren(views);
  return views.empty() ? nullptr : views.front();
}

Result<void> ImportPhoto(ScriptRunner& runner, ui::Stage& stage, popups::StageOpener& opener,
                         const content::ServiceHub& services, const std::string& path) {
  if (InputSceneName(stage) != screens::ScreenNames::LobbyScene) {
    return Fail("import-photo works from the lobby, not from '" + InputSceneName(stage) + "'");
  }
  auto* native = services.Get() ? services.Get()->Native : nullptr;
  if (!native) return Fail("import-photo: the services are not loaded");
  std::error_code ec;
  // Normalising works on the text alone: "a/../b.png" run from /tmp becomes "/tmp/b.png", with no
  // symlink resolved.
  const std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
  if (!native->OpenImport({platform::PhotoChoice::Kind::Chosen, absolute}, opener)) {
    return Fail("import-photo: not a readable file: " + path);
  }
  // A frame runs before each look at the stage, as the import advances only with frames. 1800 of
  // them are 30 s of game time; a quit request ends the wait early and counts as not finished.
  for (int i = 0; i < AnalysisFrames && !runner.Target().QuitRequested(); ++i) {
    runner.Frames(1);
    const std::string scene = InputSceneName(stage);
    // An alert also ends the command without an error: it reports that the import is over, not
    // that it worked.
    if (scene == screens::ScreenNames::AlertPopup) return {};
    ImportView* view = scene == screens::ScreenNames::ImportScene ? FindImportView(stage) : nullptr;
    ImportController* controller = view ? view->Controller() : nullptr;
    if (controller && controller->CurrentPhase() == ImportController::Phase::Ready) return {};
  }
  return Fail("import-photo: the import did not finish ('" + InputSceneName(stage) + "')");
}

Result<void> MoveSlider(ui::Stage& stage, const std::string& which, int value) {
  ImportView* view =
      InputSceneName(stage) == screens::ScreenNames::ImportScene ? FindImportView(stage) : nullptr;
  if (!view)
    return Fail("slider works on the import screen, not on '" + InputSceneName(stage) + "'");
  ui::Slider& slider = which == "size" ? view->SizeSlider() : view->ColorsSlider();
  // A slider that is hidden or disabled is refused, since a player could not move it either.
  if (!slider.Owner().ActiveInHierarchy() || !slider.IsInteractable()) {
    return Fail("the " + which + " slider is not shown yet");
  }
  slider.SetValue(static_cast<float>(value));
  return {};
}

}  // namespace

void AddImportScriptCommands(ScriptRunner& runner, ui::Stage& stage, popups::StageOpener& opener,
                             const content::ServiceHub& services) {
  runner.Add({"import-photo", "import-photo PATH", 1, 1, true,
              [](const auto&) -> Result<void> { return {}; },
              [&stage, &opener, &services](ScriptRunner& r, const auto& a) {
                return ImportPhoto(r, stage, opener, services, a[0]);
              }});
  runner.Add({"slider", "slider size|colors N", 2, 2, false,
              [](const auto& a) -> Result<void> {
                if (a[0] != "size" && a[0] != "colors") return Fail("the slider is size or colors");
                // Exactly one digit passes, so "03", "+1" and "4" are refused. The handler relies
                // on this when it subtracts '0': "2" becomes 2.
                if (a[1].size() != 1 || a[1][0] < '0' || a[1][0] > '3') {
                  return Fail("N is a whole number from 0 to 3");
                }
                return {};
              },
              [&stage](ScriptRunner& r, const auto& a) {
                auto moved = MoveSlider(stage, a[0], a[1][0] - '0');
                // The frame lets the screen take up the new value before the next command; a
                // refused move runs none.
                if (moved) r.Frames(1);
                return moved;
              }});
}

}  // namespace tinfold::app
