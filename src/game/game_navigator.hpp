#pragma once

#include <optional>
#include <string>

#include "content/game_service_container.hpp"
#include "game/game_parameters.hpp"

namespace tinfold::game {

// Scene names the game scene opens.
struct GameScenes {
  static constexpr const char* Loading = "Loading";
  static constexpr const char* Lobby = "Lobby";
  static constexpr const char* Win = "Win";
  static constexpr const char* Information = "Information";
  static constexpr const char* GiftHelp = "Gift Help";
  static constexpr const char* GameHelp = "Game Help";

  GameScenes() = delete;
};

// What the game scene needs of the scene machinery: the "Params" and "Services"
// objects, whole-scene loads and popups. The screen toolkit's scene manager serves
// it in the game; tests record the calls.
class GameNavigator {
 public:
  virtual ~GameNavigator() = default;

  // True while an object tagged "Params" exists (a popup or scene change is pending).
  virtual bool HasParams() const = 0;
  // The GameParameters of the object tagged "Params"; that object is destroyed.
  // None (and nothing destroyed) when there is no such object or component.
  virtual std::optional<GameParameters> TakeGameParameters() = 0;
  // Creates an object with the parameters' ObjectName, tagged "Params" and kept
  // across the next scene load, holding the parameters.
  virtual void PostParams(SceneParameters parameters) = 0;
  // The service container of the object tagged "Services", or null.
  virtual content::GameServiceContainer* Services() = 0;

  virtual void LoadScene(const std::string& name) = 0;
  // Loads a popup on top of the current scene.
  virtual void ShowPopup(const std::string& name) = 0;
};

}  // namespace tinfold::game
