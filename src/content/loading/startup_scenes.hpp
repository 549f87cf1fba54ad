#pragma once

#include "content/loading/startup_platform.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::content {

// Registers the entry scene ("Entry") and the loading scene ("Loading").
// `platform` must outlive the scene manager.
void RegisterStartupScenes(ui::SceneManager& scenes, StartupPlatform& platform);

// When no "Lobby" is registered, registers a calm placeholder that says the library is
// coming, so that the start-up and every fallback end somewhere. Call it last.
void RegisterPlaceholderLobby(ui::SceneManager& scenes);

}  // namespace tinfold::content
