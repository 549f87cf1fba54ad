#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "finished/picture_material.hpp"
#include "finished/replay_controller.hpp"
#include "finished/view/finished_scenes.hpp"
#include "finished/view/replay_bar.hpp"
#include "finished/view/screen_context.hpp"
#include "finished/win_controller.hpp"
#include "finished/win_rules.hpp"
#include "ui/component.hpp"
#include "ui/graphic.hpp"
#include "ui/particles.hpp"
#include "ui/text.hpp"

namespace tinfold::finished {

class Notice;

// The scene "Win": the picture zooms out from the whole of its space to the marker,
// confetti, the speed message, the continue button, and at the end the picture fitted
// into its box with what the completed screen offers: share, information, shapes, the
// time-lapse and its GIF, and back.
class WinView final : public ui::Component, private IWinView, private IReplayView {
 public:
  // The packaged sound played as the reveal starts.
  static constexpr const char* WinSound = "win";
  static constexpr float FooterHeight = 300;

  WinView(FinishedPlatform& platform, Handed<screens::WinParameters> handed)
      : platform(platform), handed(std::move(handed)) {}
  ~WinView() override;

  WinController* Controller() const { return controller.get(); }
  const ui::Text* StatusText() const { return statusText; }
  ui::SceneObject* ContinueButton() const { return continueGO; }
  ui::SceneObject* Picture() const { return imageRT; }
  ReplayController* Replay() const { return replay.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update(double dt) override;

 private:
  void Show(const ViewData& view) override;
  void ShowStatus(const std::string& message) override;
  void ShowNextStep() override;
  void ShowContinue(bool visible) override;
  void ShowEnd() override;
  void ShowShareResult(const ShareOutcome& outcome) override;
  void ShowReplayReady(const ReplayOrder& order) override;
  void ShowReplayStep(std::uint32_t step, float position) override;
  void ShowReplayPlaying(bool playing) override;
  void Build();
  void BuildCelebration(ui::SceneObject& root, ui::Vec2 screen, float s);
  // The body and the picture's box for the window's size now; the space between header
  // and lower area.
  WinRules::Box LayOutSpace();

  FinishedPlatform& platform;
  Handed<screens::WinParameters> handed;
  std::unique_ptr<ScreenContext> context;
  std::unique_ptr<WinController> controller;
  std::unique_ptr<ReplayController> replay;
  ReplayBar replayBar;
  ui::SceneObject* replayRT = nullptr;
  std::optional<PictureMaterial> material;
  ui::SceneObject *footerFitHeightRT = nullptr, *headerRT = nullptr, *footerRT = nullptr,
                  *bodyRT = nullptr, *headerLeftRT = nullptr, *imageRT = nullptr,
                  *pointRT = nullptr, *continueGO = nullptr, *sparkleRT = nullptr;
  ui::RawImage* image = nullptr;
  std::vector<ui::ParticleEffect*> particles;
  ui::Text* statusText = nullptr;
  Notice* notice = nullptr;
  std::optional<ViewData> shown;
  WinRules::Box pictureBox{WinRules::PictureBoxWidth, WinRules::PictureBoxHeight};
  ui::Vec2 laidOutFor;
  // Where the picture rests between its moves: at the reveal's size, then at the fit.
  enum class Rest { Moving, Revealed, Ended } rest = Rest::Moving;
};

}  // namespace tinfold::finished
