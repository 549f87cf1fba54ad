#pragma once

#include "loading/startup_platform.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::content {

// Registers the entry scene ("Entry") and the loading scene ("Loading").
// `platform` must outlive the scene manager.
void RegisterStartupScenes(ui::SceneManager& scenes, StartupPlatform& platform);

}  // namespace tinfold::content
