#pragma once

#include <string>

#include "finished/screen_navigator.hpp"
#include "platform/graphics.hpp"
#include "ui/scene_manager.hpp"

namespace tinfold::finished {

// The navigator of the running game: the popup mechanism's one pending parameters
// object and the toolkit's scene loads. A screen that is not registered is not opened,
// so no parameters object is left behind to block every later opening.
class StageNavigator final : public ScreenNavigator {
 public:
  StageNavigator(ui::SceneManager& scenes, platform::Graphics* graphics)
      : scenes(scenes), graphics(graphics) {}

  bool ParametersPending() const override;
  bool ShowInformation(popups::InformationParameters params) override;
  bool ShowLikePicture(popups::LikePictureParameters params) override;
  bool ShowRateGame(popups::RateGameParameters params) override;
  bool ShowColorPicker(popups::ColorPickerParameters params) override;
  bool LoadCompleted(popups::CompletedParameters params) override;
  bool LoadShape(popups::ShapeParameters params) override;
  void LoadScene(const std::string& name) override;
  void ReleaseUnusedAssets() override;
  void ClosePopup() override;

 private:
  template <class T>
  bool Popup(const char* name, T params);
  template <class T>
  bool Scene(const char* name, T params);
  bool Available(const char* name) const;

  ui::SceneManager& scenes;
  platform::Graphics* graphics;
};

}  // namespace tinfold::finished
