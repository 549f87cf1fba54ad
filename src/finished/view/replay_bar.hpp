#pragma once

#include "finished/picture_material.hpp"
#include "finished/replay_order.hpp"
#include "platform/graphics.hpp"
#include "ui/button.hpp"
#include "ui/graphic.hpp"
#include "ui/scene_object.hpp"
#include "ui/slider.hpp"
#include "ui/text.hpp"

namespace tinfold::finished {

class ReplayController;

// The time-lapse's row under the picture: ReplayButton (play and pause), ReplaySlider
// (the scrubber) and, where the screen shares it, ShareGifButton. `bottom` is where the
// row starts above the screen's bottom, in design units.
struct ReplayBar {
  static constexpr float Height = 150;

  ui::Button* Play = nullptr;
  ui::Text* PlayLabel = nullptr;
  ui::Slider* Scrubber = nullptr;
  ui::Button* ShareGif = nullptr;

  static ReplayBar Build(ui::SceneObject& root, float screenWidth, float s, float bottom,
                         ReplayController& controller, bool shareGif);
  // Until the order has loaded the controls do nothing.
  void ShowReady(bool ready);
  void ShowPlaying(bool playing);

  // The screen's side of IReplayView, on the picture drawn through `material` (absent
  // without graphics): the mask set up once, then one shader value a step.
  void ShowReady(PictureMaterial* material, platform::Graphics* graphics, ui::RawImage& picture,
                 const ReplayOrder& order);
  void ShowStep(PictureMaterial* material, ui::RawImage& picture, std::uint32_t step,
                float position);
};

}  // namespace tinfold::finished
