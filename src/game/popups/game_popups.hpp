#pragma once

#include "game/popups/sheet_printer.hpp"
#include "popups/stage_opener.hpp"
#include "screens/services.hpp"

namespace tinfold::popups {

// Registers the game scene's popups "Game Help", "Gift Help" and "Information";
// `desktop`: "Game Help" also tells the keyboard's and the mouse's controls; `print`:
// "Information" has a Print button. `opener` and `services` must outlive the scene manager.
void RegisterGamePopups(StageOpener& opener, const content::ServiceHub& services,
                        bool desktop = false, PrintPlatform print = {});

}  // namespace tinfold::popups
