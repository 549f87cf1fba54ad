#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "finished/finished_services.hpp"
#include "finished/picture_sharer.hpp"
#include "finished/replay_order.hpp"
#include "finished/view_data.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/task.hpp"
#include "util/signal.hpp"

namespace tinfold::finished {

class IReplayView {
 public:
  virtual ~IReplayView() = default;
  // The order has loaded: the replay's controls can be used.
  virtual void ShowReplayReady(const ReplayOrder& order) = 0;
  // The picture as painted before `step` (of ReplayOrder::Steps), the scrubber at
  // `position` (0 to 1).
  virtual void ShowReplayStep(std::uint32_t step, float position) = 0;
  virtual void ShowReplayPlaying(bool playing) = 0;
  virtual void ShowShareResult(const ShareOutcome& outcome) = 0;
};

// The time-lapse of a finished picture on its screen: the play button plays the cells in
// the order they were painted over Seconds whatever the picture's size (the pauses of the
// painting gone), pressed again it pauses; the scrubber seeks and pauses. The GIF share
// writes the same order as "shared/timelapse.gif".
class ReplayController {
 public:
  static constexpr double Seconds = 8;

  ReplayController(FinishedServices services, IReplayView& view) : services(services), view(view) {}

  // Once the picture is shown: loads its history.
  void Start(const std::string& pictureName, const ViewData& record);

  void OnReplayClick();
  void OnSliderChanged(float position);
  void OnShareGifClick();

  bool Ready() const { return order != nullptr; }
  bool Playing() const { return frames.Active(); }
  float Position() const { return position; }
  std::uint32_t Step() const;

 private:
  platform::Task<void> Load();
  void Advance(double dt);
  void Show();
  void Stop();

  FinishedServices services;
  IReplayView& view;
  std::string pictureName;
  std::optional<ViewData> picture;
  std::shared_ptr<const ReplayOrder> order;
  float position = 1;  // the finished picture until the replay starts
  platform::ScheduleHandle frames;
  content::AliveToken alive;
  platform::FlowHandle loading;  // last: stopped before the members it uses go
};

}  // namespace tinfold::finished
