#pragma once

#include "loading/startup_platform.hpp"
#include "popups/stage_opener.hpp"

namespace tinfold::content {

// Registers the entry scene ("Entry") and the loading scene ("Loading").
// `platform` and `opener` must outlive the scene manager.
void RegisterStartupScenes(popups::StageOpener& opener, StartupPlatform& platform);

}  // namespace tinfold::content
