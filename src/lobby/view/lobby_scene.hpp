#pragma once

#include <functional>

#include "platform/graphics.hpp"
#include "platform/tasks.hpp"
#include "popups/stage_opener.hpp"
#include "screens/services.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::lobby {

// What the lobby scene takes from the platform besides the services. Outlives the scenes.
struct LobbyPlatform {
  platform::TaskRunner& Tasks;
  platform::Graphics* Graphics = nullptr;  // null: no thumbnails are loaded
  // Ends the program (the state is saved by its quit listeners). Set: Back on the lobby
  // asks with "Confirm" first; empty: Back goes unhandled, as on a screen with nothing
  // behind it.
  std::function<void()> Quit;
};

// Registers the scene "Lobby": the four pages in a pager, the shared picture grid and
// the settings buttons. `opener`, `services` and `platform` must outlive the scene manager.
void RegisterLobbyScene(popups::StageOpener& opener, const content::ServiceHub& services,
                        LobbyPlatform& platform);

}  // namespace tinfold::lobby
