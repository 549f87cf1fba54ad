#pragma once

#include "popups/stage_opener.hpp"

namespace tinfold::popups {

// Registers the popup "Confirm" (ConfirmController and ConfirmView), opened with
// ConfirmParameters through the screen opener.
void RegisterConfirmPopup(StageOpener& opener);

}  // namespace tinfold::popups
