#pragma once

#include <string>

namespace tinfold::content {

// What the start-up pipeline tells the loading screen. All calls come on the main thread.
class LoadingListener {
 public:
  virtual ~LoadingListener() = default;

  // Progress (0 to 1) and the status text; the screen shows them at its next frame.
  virtual void Status(float percent, const std::string& status) = 0;
  // The start-up could not do its work (a catalogue that does not parse); the game goes
  // on to the lobby all the same, without touching the player's files.
  virtual void Failed(const std::string& message) { (void)message; }
  // After every thumbnail and before the hand-over: a good moment to free textures.
  virtual void ReleaseUnusedAssets() {}
  // The hand-over: the loading screen opens the lobby.
  virtual void LoadDone() = 0;
};

}  // namespace tinfold::content
