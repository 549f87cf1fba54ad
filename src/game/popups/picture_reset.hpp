#pragma once

#include <functional>
#include <string>

#include "platform/file_system.hpp"
#include "platform/result.hpp"
#include "platform/tasks.hpp"
#include "records/game_service.hpp"

namespace tinfold::popups {

// Starts a picture again: its save record goes (its start stays counted, so painting it
// again counts none), its progress file and painting history are deleted and its
// thumbnail is drawn grey again. `done` runs on the main thread; a step that failed is
// its error, after the others have run.
void ResetPicture(platform::FileSystem& files, platform::TaskRunner& tasks,
                  content::GameService& game, const std::string& name, bool widescreen,
                  std::function<void(Result<void>)> done);

}  // namespace tinfold::popups
