#pragma once

#include <string>

#include "lobby/lobby_ports.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::lobby {

// The navigator of the running game: the pending parameters object of the popup
// mechanism and the toolkit's scene loads. A screen that is not registered (yet) is
// not opened, so no parameters object is left behind to block every later tap.
class StageNavigator final : public SceneNavigator {
 public:
  StageNavigator(ui::SceneManager& scenes, platform::Graphics* graphics)
      : scenes(scenes), graphics(graphics) {}

  bool ParamsPending() const override;
  void ReleaseUnusedAssets() override;
  void OpenGame(GameParameters parameters) override;
  void OpenCompleted(CompletedParameters parameters) override;
  void OpenConfirm(ConfirmParameters parameters) override;
  void OpenAlert(AlertParameters parameters) override;
  void OpenGameHelp() override;
  void LoadScene(const std::string& name) override;

 private:
  bool Available(const char* name) const;

  ui::SceneManager& scenes;
  platform::Graphics* graphics;
};

}  // namespace tinfold::lobby
