#pragma once

#include <string_view>

#include "screens/parameters.hpp"

namespace tinfold::screens {

// The one way logic opens screens. A screen with arguments opens from its parameters
// class, `opener.Open(GameParameters{name})`, which builds the scene or popup the class
// belongs to and hands its builder the arguments. There is no queue: while arguments are
// on their way, or when the screen is not in this build, Open opens nothing and returns
// false, so nothing is left to block later openings. `popups::StageOpener` serves it on
// the scene manager; `RecordingOpener` in tests.
class ScreenOpener {
 public:
  virtual ~ScreenOpener() = default;

  // True while a screen's arguments are on their way to it.
  virtual bool Pending() const = 0;
  virtual bool Open(Parameters parameters) = 0;
  // A full scene without arguments ("Lobby", "Loading"); no pending check.
  virtual void LoadScene(std::string_view scene) = 0;
  // A popup without arguments ("Game Help"); no pending check.
  virtual void ShowPopup(std::string_view popup) = 0;
  // Closes the popup that has the input.
  virtual void ClosePopup() = 0;
  // Before a scene change: lets the platform drop textures nothing references any more.
  virtual void ReleaseUnusedAssets() = 0;
};

}  // namespace tinfold::screens
