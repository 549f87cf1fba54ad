#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/task.hpp"
#include "popups/stage_opener.hpp"
#include "popups/tutorial/tutorial_controller.hpp"
#include "popups/tutorial/tutorial_scene.hpp"
#include "ui/component.hpp"
#include "ui/graphic.hpp"
#include "ui/particles.hpp"
#include "ui/text.hpp"
#include "ui/tween.hpp"

namespace tinfold::popups {

class Spotlight;

// The scale that makes an object of `box`'s size, placed under `canvas`, k times as
// large as `box` on screen; nothing when the canvas is scaled to nothing.
ui::Vec2 GlobalScale(const ui::SceneObject& box, const ui::SceneObject& canvas, float k);

// The scene "Tutorial": the sample picture between a header and the two tools, the
// ring and the hand that lead to each tap, and the congratulation at the end. Laid out
// for any window shape, again whenever the window changes; the ring and the hand
// follow their target every frame, so they stay on it through a resize.
class TutorialView final : public ui::Component, private ITutorialView {
 public:
  static constexpr ui::Vec2 DesignSize{1280, 2272};
  static constexpr float highlighScaleMax = 32;
  static constexpr ui::Color ShowColor{1, 1, 1, 1};
  static constexpr ui::Color HideColor{1, 1, 1, 0};
  // The sample picture's size in cells and the cells of the three taps (row 0 at the
  // bottom), as the art was drawn (assets/tutorial/make_tutorial_art.py).
  static constexpr int PictureWidth = 44, PictureHeight = 42;
  static constexpr std::array<ui::Vec2, 3> Cells{{{21, 9}, {22, 15}, {30, 27}}};
  static constexpr const char* Sound = "tutorial";

  TutorialView(TutorialPlatform& platform, screens::ScreenOpener& opener)
      : platform(platform), opener(opener) {}
  ~TutorialView() override;

  TutorialController* Controller() const { return controller.get(); }
  ui::SceneObject* TargetObject(TutorialTarget target) const;
  ui::SceneObject* Ring() const { return highlighRT; }
  ui::SceneObject* Hand() const { return handRT; }
  bool HandShown() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update(double dt) override;
  void LateUpdate(double dt) override;

 private:
  // ITutorialView
  void Focus(TutorialTarget target, double waitSeconds, std::function<void()> ended) override;
  void Pulse(TutorialTarget target) override;
  void StopAnimation() override;
  void MoveRingAndHand(TutorialTarget target) override;
  void ShowHand(TutorialTarget sizeOf) override;
  void HideHand() override;
  void ShowTooltip(TutorialTool tool, bool shown) override;
  void ShowSelected(TutorialTool tool, bool shown) override;
  void ShowHeader(int step) override;
  void ShowPicture(int painted) override;
  void ClearHighlight() override;
  void ShowCompletion() override;
  void ShowContinue() override;

  void Build();
  void BuildFooter();
  void Layout();
  // Ring and hand onto their targets at the current ring factor.
  void Follow();
  platform::Task<void> LoadArt();

  TutorialPlatform& platform;
  screens::ScreenOpener& opener;
  std::unique_ptr<TutorialController> controller;

  ui::SceneObject* canvasRT = nullptr;
  ui::Image* background = nullptr;  // the camera's background colour
  // The picture before any tap, after each of the three, and finished.
  std::array<std::shared_ptr<platform::Texture>, 5> sprites{};
  ui::Image* image = nullptr;
  ui::SceneObject *imageGroup = nullptr, *headerRT = nullptr, *headerBgRT = nullptr,
                  *bodyRT = nullptr, *footerBgRT = nullptr, *footerRT = nullptr,
                  *footerFitHeightRT = nullptr, *overlayRT = nullptr, *footerOverRT = nullptr,
                  *highlighRT = nullptr, *handRT = nullptr;
  ui::SceneObject *fillRT = nullptr, *fillSelected = nullptr, *fillTooltip = nullptr;
  ui::SceneObject *bombRT = nullptr, *bombSelected = nullptr, *bombTooltip = nullptr;
  ui::SceneObject *paint1 = nullptr, *paint2 = nullptr, *paint3 = nullptr;
  ui::SceneObject *cellTooltip = nullptr, *toolLabels = nullptr;
  ui::Image* headerBg = nullptr;
  ui::SceneObject* congratulation = nullptr;
  ui::Text *title = nullptr, *bgText1 = nullptr, *bgText2 = nullptr, *bgText3 = nullptr;
  ui::SceneObject* continueGO = nullptr;
  ui::Text* continueText = nullptr;
  std::vector<ui::ParticleEffect*> particles;
  ui::Image* ringImage = nullptr;
  Spotlight* overlayImage = nullptr;
  float scaleFactor = 1;
  ui::TweenPtr sequence;

  // What the ring is on and how many times the target's size it is; the hand sits
  // where the ring is, at the size of its own target.
  std::optional<TutorialTarget> ringTarget;
  float ringFactor = highlighScaleMax;
  bool pulsing = false;
  std::optional<TutorialTarget> handSizeOf;
  int shownPicture = 0;
  bool completed = false;
  ui::Vec2 laidOutFor{};
  platform::ScheduleHandle begin;
  platform::FlowHandle art;
};

}  // namespace tinfold::popups
