#pragma once

#include "game/game_navigator.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::game::view {

// The game scene's navigation on the screen toolkit: the pending "Params" object
// and the "Services" holder, whole-scene loads and popups through PopupHelpers.
class SceneNavigator final : public GameNavigator {
 public:
  explicit SceneNavigator(ui::SceneManager& scenes) : scenes(scenes) {}

  bool HasParams() const override;
  std::optional<GameParameters> TakeGameParameters() override;
  void PostParams(SceneParameters parameters) override;
  content::GameServiceContainer* Services() override;
  void LoadScene(const std::string& name) override;
  void ShowPopup(const std::string& name) override;

 private:
  ui::SceneManager& scenes;
};

}  // namespace tinfold::game::view
