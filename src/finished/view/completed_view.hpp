#pragma once

#include <memory>
#include <optional>

#include "finished/completed_controller.hpp"
#include "finished/picture_material.hpp"
#include "finished/replay_controller.hpp"
#include "finished/view/finished_scenes.hpp"
#include "finished/view/replay_bar.hpp"
#include "finished/view/screen_context.hpp"
#include "ui/component.hpp"
#include "ui/text.hpp"
#include "ui/toggle.hpp"

namespace tinfold::finished {

class PictureArea;
class Notice;

// The scene "Completed": header with back, information, shape and share; the zoomable
// picture; a footer with the difficulty badge, the cell count, the time and the like
// toggle with its count.
class CompletedView final : public ui::Component, private ICompletedView, private IReplayView {
 public:
  // The footer holds touch targets of 120 units and more, so it is taller than a bar.
  static constexpr float FooterHeight = 180;

  CompletedView(FinishedPlatform& platform, Handed<screens::CompletedParameters> handed)
      : platform(platform), handed(std::move(handed)) {}
  ~CompletedView() override;

  CompletedController* Controller() const { return controller.get(); }
  ReplayController* Replay() const { return replay.get(); }
  PictureArea* Area() const { return area; }
  const ui::Text* CellCountText() const { return pixelInfoText; }
  const ui::Text* TimeText() const { return timeText; }
  const ui::Text* LikeText() const { return likeText; }
  ui::Toggle* LikeToggle() const { return likeToggle; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void BodyActive() override;
  void Show(const ViewData& view, const CompletedTexts& texts) override;
  void ShowLikeToggle(bool isOn) override;
  void ShowLikeCount(const std::string& text) override;
  void ShowShareResult(const ShareOutcome& outcome) override;
  void ShowReplayReady(const ReplayOrder& order) override;
  void ShowReplayStep(std::uint32_t step, float position) override;
  void ShowReplayPlaying(bool playing) override;
  void Build();

  FinishedPlatform& platform;
  Handed<screens::CompletedParameters> handed;
  std::unique_ptr<ScreenContext> context;
  std::unique_ptr<CompletedController> controller;
  std::unique_ptr<ReplayController> replay;
  ReplayBar replayBar;
  std::optional<PictureMaterial> material;
  ui::SceneObject* body = nullptr;
  PictureArea* area = nullptr;
  ui::SceneObject *easyGO = nullptr, *normalGO = nullptr, *hardGO = nullptr;
  ui::Text* pixelInfoText = nullptr;
  ui::Text* timeText = nullptr;
  ui::Toggle* likeToggle = nullptr;
  ui::Text* likeText = nullptr;
  Notice* notice = nullptr;
};

}  // namespace tinfold::finished
