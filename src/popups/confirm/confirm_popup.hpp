#pragma once

#include "ui/scene_manager.hpp"

namespace tinfold::popups {

// Registers the popup "Confirm" (ConfirmController and ConfirmView), opened with
// ConfirmParameters through the screen opener.
void RegisterConfirmPopup(ui::SceneManager& scenes);

}  // namespace tinfold::popups
