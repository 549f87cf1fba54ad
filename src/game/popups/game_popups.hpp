#pragma once

#include "game/popups/sheet_printer.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::popups {

// Registers the game scene's popups "Game Help", "Gift Help" and "Information";
// `desktop`: "Game Help" also tells the keyboard's and the mouse's controls; `print`:
// "Information" has a Print button.
void RegisterGamePopups(ui::SceneManager& scenes, bool desktop = false, PrintPlatform print = {});

}  // namespace tinfold::popups
