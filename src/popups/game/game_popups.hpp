#pragma once

#include "ui/scene_manager.hpp"

namespace tinfold::popups {

// Registers the game scene's popups "Game Help", "Gift Help" and "Information".
void RegisterGamePopups(ui::SceneManager& scenes);

}  // namespace tinfold::popups
