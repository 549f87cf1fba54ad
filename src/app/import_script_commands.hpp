#pragma once

#include "app/script_runner.hpp"
#include "popups/stage_opener.hpp"
#include "screens/services.hpp"
#include "ui/stage.hpp"

namespace tinfold::app {

// The import screen's script commands:
//   import-photo PATH       what choosing that file in the lobby's chooser does: "Import"
//                           opens with it; returns once its sixteen variants are ready
//                           or the import has failed (the alert is up)
//   slider size|colors N    moves the import screen's size or colours slider to N (0..3)
void AddImportScriptCommands(ScriptRunner& runner, ui::Stage& stage, popups::StageOpener& opener,
                             const content::ServiceHub& services);

}  // namespace tinfold::app
