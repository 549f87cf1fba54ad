/*
 * Plays, seeks and shares the time-lapse of a finished picture. `Start` loads the painting order,
 * and until it arrives clicks and slider moves do nothing. Playing and seeking both change
 * `position`, from which `Show` derives the step for the view.
 */
#include "finished/replay_controller.hpp"

#include <algorithm>
#include <cmath>

namespace tinfold::finished {

void ReplayController::Start(const std::string& name, const ViewData& record) {
  pictureName = name;
  // Both are stored before the flow starts, because `Load` reads them.
  picture = record;
  loading = platform::StartFlow(Load());
}

platform::Task<void> ReplayController::Load() {
  order = co_await services.Loader.LoadOrderAsync(pictureName, *picture);
  view.ShowReplayReady(*order);
}

std::uint32_t ReplayController::Step() const {
  if (!order) return 0;
  // Position 0.5 of 1001 steps is 500.5, which rounds to 501; position 1 gives all steps.
  return static_cast<std::uint32_t>(std::lround(double(position) * order->Steps));
}

void ReplayController::OnReplayClick() {
  if (!order) return;
  if (Playing()) return Stop();
  if (position >= 1) position = 0;  // ended or never played: from the grey picture
  frames = services.Scheduler.EveryFrame([this](double dt) { Advance(dt); });
  view.ShowReplayPlaying(true);
  Show();
}

void ReplayController::OnSliderChanged(float value) {
  if (!order) return;
  // Stopped first, so that no later frame moves the position on from where the player put it.
  Stop();
  position = std::clamp(value, 0.0f, 1.0f);
  Show();
}

void ReplayController::Advance(double dt) {
  // A frame of 0.016 s adds 0.002; the cap makes the last frame land exactly on 1, which ends the
  // replay.
  position = static_cast<float>(std::min(1.0, position + dt / Seconds));
  Show();
  if (position >= 1) Stop();
}

void ReplayController::Show() {
  view.ShowReplayStep(Step(), position);
}

void ReplayController::Stop() {
  // The view hears of a stop only if the replay was running.
  if (!frames.Active()) return;
  frames.Cancel();
  view.ShowReplayPlaying(false);
}

void ReplayController::OnShareGifClick() {
  if (!order || !picture) return;
  services.Sharer.ShareTimelapseAsync(pictureName, *picture, order,
                                      alive.Guard([this](Result<ShareOutcome> outcome) {
                                        if (outcome) view.ShowShareResult(*outcome);
                                      }));
}

}  // namespace tinfold::finished
