#pragma once

#include "platform/graphics.hpp"
#include "screens/screen_opener.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::popups {

// The screen opener of the running game, on the popup mechanism: the one pending
// parameters object (PopupHelpers) and the toolkit's scene loads. A screen that is not
// registered is not opened, so no parameters object is left behind to block every
// later opening.
class StageOpener final : public screens::ScreenOpener {
 public:
  // `graphics` may be null (nothing to release).
  StageOpener(ui::SceneManager& scenes, platform::Graphics* graphics)
      : scenes(scenes), graphics(graphics) {}

  bool Pending() const override;
  bool Open(screens::Parameters parameters) override;
  void LoadScene(std::string_view scene) override;
  void ShowPopup(std::string_view popup) override;
  void ClosePopup() override;
  void ReleaseUnusedAssets() override;

 private:
  bool Available(std::string_view name) const;

  ui::SceneManager& scenes;
  platform::Graphics* graphics;
};

}  // namespace tinfold::popups
