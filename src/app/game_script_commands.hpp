#pragma once

#include "app/script_runner.hpp"
#include "popups/stage_opener.hpp"
#include "screens/services.hpp"
#include "ui/stage.hpp"

namespace tinfold::app {

// The game scene's script commands, played as a finger would:
//   open-picture NAME   opens "Game" as the picture's button on the lobby does and
//                       returns once the picture is open and its first zoom has played
//   tool bucket|bomb on|off   switches a tool toggle as a tap on it would
//   tap-cell X Y        taps the centre of cell (X, Y), row 0 at the bottom; in the
//                       overview it first taps there to zoom in, and a cell off
//                       screen is first dragged into view
//   expect-painted N    fails with both counts unless N cells are painted
void AddGameScriptCommands(ScriptRunner& runner, ui::Stage& stage, popups::StageOpener& opener,
                           const content::ServiceHub& services);

}  // namespace tinfold::app
