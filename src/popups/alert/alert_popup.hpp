#pragma once

#include "popups/stage_opener.hpp"

namespace tinfold::popups {

// Registers the popup "Alert" (screens::AlertParameters), which any screen may open.
void RegisterAlertPopup(StageOpener& opener);

}  // namespace tinfold::popups
