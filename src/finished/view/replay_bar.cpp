/*
 * Lays out the replay row and keeps it in step with the replay. Input goes from the buttons and
 * the slider to the controller, while the Show methods carry its state back to the widgets and the
 * picture's material. The listeners hold the controller by reference, so it must exist before
 * Build and outlive the row's use.
 */
#include "finished/view/replay_bar.hpp"

#include "finished/replay_controller.hpp"
#include "finished/view/screen_chrome.hpp"
#include "platform/log.hpp"
#include "ui/widgets.hpp"

namespace tinfold::finished {

ReplayBar ReplayBar::Build(ui::SceneObject& root, float screenWidth, float s, float bottom,
                           ReplayController& controller, bool shareGif) {
  ReplayBar bar;
  auto& row = root.CreateChild("ReplayBar");
  // The row is scaled by s, so its width is divided by s to span the screen again: at 1080 wide
  // and s = 0.8 it is 1350 units.
  row.Rect().Place({0.5f, 0}, {0, bottom * s}, {screenWidth / s, Height});
  row.Rect().LocalScale = {s, s};
  auto& inner = row.CreateChild("Controls");
  inner.Rect().Place({0.5f, 0.5f}, {0, 0}, {1240, Height});
  bar.Play = &chrome::ButtonAt(inner, "ReplayButton", "Replay", 0, 10, 260, 130);
  bar.Play->OnClick.AddListener([&controller] { controller.OnReplayClick(); });
  bar.PlayLabel = bar.Play->Owner().GetComponentInChildren<ui::Text>();
  const float gifWidth = shareGif ? 200 : 0;
  const float left = 300, right = shareGif ? gifWidth + 40 : 20;
  // The slider takes what the buttons leave: 1240 - 300 - 20 = 920 units, or 1240 - 300 - 240 =
  // 700 with the GIF button.
  bar.Scrubber = &ui::widgets::TrackSlider(inner, "ReplaySlider", {1240 - left - right, 120});
  auto& r = bar.Scrubber->Owner().Rect();
  r.AnchorMin = r.AnchorMax = r.Pivot = {0, 0.5f};
  r.AnchoredPosition = {left, 0};
  bar.Scrubber->SetValueWithoutNotify(1);
  bar.Scrubber->OnValueChanged.AddListener(
      [&controller](float value) { controller.OnSliderChanged(value); });
  if (shareGif) {
    bar.ShareGif =
        &chrome::ButtonAt(inner, "ShareGifButton", "GIF", 1240 - gifWidth, 10, gifWidth, 130);
    bar.ShareGif->OnClick.AddListener([&controller] { controller.OnShareGifClick(); });
  }
  bar.ShowReady(false);
  return bar;
}

void ReplayBar::ShowReady(bool ready) {
  Play->Interactable = ready;
  Scrubber->Interactable = ready;
  if (ShareGif) ShareGif->Interactable = ready;
}

void ReplayBar::ShowPlaying(bool playing) {
  if (PlayLabel) PlayLabel->SetText(playing ? "Pause" : "Replay");
}

void ReplayBar::ShowReady(PictureMaterial* material, platform::Graphics* graphics,
                          ui::RawImage& picture, const ReplayOrder& order) {
  if (material && graphics) {
    // On failure the early return leaves the controls disabled; on success the last step is shown,
    // which is the whole picture.
    if (auto started = material->StartReplay(*graphics, order.Texels); !started) {
      platform::LogWarning("the replay cannot be drawn: ", started.error().Message);
      return;
    }
    material->ShowStep(order.Steps);
    picture.Material = material->Material;
  }
  ShowReady(true);
}

void ReplayBar::ShowStep(PictureMaterial* material, ui::RawImage& picture, std::uint32_t step,
                         float position) {
  // The screen's own copy too, so a later change of shape or colour keeps the step.
  if (material) material->ShowStep(step);
  if (material && picture.Material) {
    picture.Material->SetFloat(PictureMaterial::StepProperty, static_cast<float>(step));
  }
  // Without notice, or each replayed step would come back to the controller as a drag of the
  // slider.
  Scrubber->SetValueWithoutNotify(position);
}

}  // namespace tinfold::finished
