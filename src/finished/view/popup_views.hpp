#pragma once

#include <array>
#include <memory>

#include "finished/color_picker_controller.hpp"
#include "finished/like_picture_controller.hpp"
#include "finished/rate_game_controller.hpp"
#include "finished/view/finished_scenes.hpp"
#include "finished/view/screen_context.hpp"
#include "ui/button.hpp"
#include "ui/color_picker.hpp"
#include "ui/component.hpp"
#include "ui/graphic.hpp"
#include "ui/text.hpp"

namespace tinfold::finished {

// The popups of the finished pictures (and the import flow's alert): a panel scaled by
// the layout scale over a dimmed screen, with their controllers behind the buttons.
// Popups are opened only with their parameters in place; without services they close.

class LikePictureView final : public ui::Component {
 public:
  LikePictureView(FinishedPlatform& platform, Handed<screens::LikePictureParameters> handed)
      : platform(platform), handed(std::move(handed)) {}
  LikePictureController* Controller() const { return controller.get(); }

 protected:
  void Awake() override;

 private:
  FinishedPlatform& platform;
  Handed<screens::LikePictureParameters> handed;
  std::unique_ptr<ScreenContext> context;
  std::unique_ptr<LikePictureController> controller;
};

class RateGameView final : public ui::Component {
 public:
  RateGameView(FinishedPlatform& platform, Handed<screens::RateGameParameters> handed)
      : platform(platform), handed(std::move(handed)) {}
  RateGameController* Controller() const { return controller.get(); }

 protected:
  void Awake() override;

 private:
  void ShowStars();
  void ShowThanks();

  FinishedPlatform& platform;
  Handed<screens::RateGameParameters> handed;
  std::unique_ptr<ScreenContext> context;
  std::unique_ptr<RateGameController> controller;
  std::array<ui::Text*, RateGameController::StarCount> stars{};
  ui::Button* rate = nullptr;
  ui::Text* thanks = nullptr;
};

class ColorPickerView final : public ui::Component {
 public:
  ColorPickerView(FinishedPlatform& platform, Handed<screens::ColorPickerParameters> handed)
      : platform(platform), handed(std::move(handed)) {}
  ColorPickerController* Controller() const { return controller.get(); }
  ui::ColorPicker* Picker() const { return picker; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  FinishedPlatform& platform;
  Handed<screens::ColorPickerParameters> handed;
  std::unique_ptr<ColorPickerController> controller;
  ui::ColorPicker* picker = nullptr;
  ui::Image* swatch = nullptr;   // the colour at opening
  ui::Image* current = nullptr;  // the colour being picked
};

}  // namespace tinfold::finished
