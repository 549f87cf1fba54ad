#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "finished/finished_services.hpp"
#include "finished/picture_sharer.hpp"
#include "finished/view_data.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/task.hpp"
#include "util/signal.hpp"

namespace tinfold::finished {

// What the win controller asks of its view. The view animates; it reports the end of
// the reveal through WinController::OnRevealEnded.
class IWinView {
 public:
  virtual ~IWinView() = default;
  // The reveal: sound, header, footer-fit area and body, the picture zoomed out from
  // WinRules::RevealStartScale (the whole picture) to the marker at RevealEndScale over
  // RevealSeconds.
  virtual void Show(const ViewData& view) = 0;
  virtual void ShowStatus(const std::string& message) = 0;
  // The celebration: particles from the start, the pivot to the centre.
  virtual void ShowNextStep() = 0;
  virtual void ShowContinue(bool visible) = 0;
  // The fit-in to WinRules::FitScale over RevealSeconds, then the end layout.
  virtual void ShowEnd() = 0;
  virtual void ShowShareResult(const ShareOutcome& outcome) = 0;
};

// The win screen's logic: the finish records and event, the speed message, the
// continue button's timers and the follow-up popup. Its timers die with it, so a
// screen that is left opens nothing later.
class WinController {
 public:
  WinController(FinishedServices services, std::string pictureName, IWinView& view);

  const std::string& PictureName() const { return pictureName; }
  const std::optional<finished::ViewData>& ViewData() const { return viewData; }
  bool ContinueShowing() const { return continueShowing; }

  // The first frame: the finish event, the load and, for catalogue pictures, the
  // finish in the pending social changes.
  void Start();
  std::int32_t StatusPercent() const;

  // From the view, when the zoom-out has ended: celebration, the continue button after
  // 3 s and the automatic continue 12 s after the reveal if the button still shows.
  void OnRevealEnded();
  // A press of the continue button (ignored while it is hidden), or the automatic one.
  void OnContinueClick();
  void OnInfoClick();
  void OnShareClick();
  void OnBackClick();
  // The ended screen offers what the completed screen does: the shapes too.
  void OnShapeClick();

  // The decision 0.8 s after the continue; public for the view's tests.
  void FollowUp();

 private:
  // Loads the record, then shows the picture and the speed message.
  platform::Task<void> Load();

  FinishedServices services;
  std::string pictureName;
  IWinView& view;
  std::optional<finished::ViewData> viewData;
  bool continueShowing = false;
  bool continued = false;
  platform::ScheduleHandle showContinue, autoContinue, followUp;
  content::AliveToken alive;     // callbacks check it before touching the members
  platform::FlowHandle loading;  // last: stopped before the members it uses go
};

}  // namespace tinfold::finished
