#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "finished/completed_rules.hpp"
#include "finished/finished_services.hpp"
#include "finished/view_data.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/task.hpp"
#include "util/signal.hpp"

namespace tinfold::finished {

// The texts and badges the completed view shows with the picture.
struct CompletedTexts {
  CompletedRules::Badges Badges;
  float CellCountInset = 8;
  std::string CellCount;
  std::string Time;
  bool operator==(const CompletedTexts&) const = default;
};

class ICompletedView {
 public:
  virtual ~ICompletedView() = default;
  // Shows the body area; the zoomable area fits the picture at its first frame.
  virtual void BodyActive() = 0;
  // One frame after BodyActive: the picture, its badge and texts.
  virtual void Show(const ViewData& view, const CompletedTexts& texts) = 0;
  // Sets the like toggle without raising its change event.
  virtual void ShowLikeToggle(bool isOn) = 0;
  virtual void ShowLikeCount(const std::string& text) = 0;
  virtual void ShowShareResult(const ShareOutcome& outcome) = 0;
};

// The completed screen's logic: loading, the texts, the like toggle and count, and the
// buttons. The social changes are saved when the player leaves (back or shape).
class CompletedController {
 public:
  CompletedController(FinishedServices services, std::string pictureName, ICompletedView& view);

  const std::string& PictureName() const { return pictureName; }
  const std::optional<finished::ViewData>& ViewData() const { return viewData; }
  std::int32_t Level() const { return level; }
  std::int32_t Time() const { return time; }
  CompletedTexts Texts() const;

  void Start();
  // Bound to the like toggle's change; Start runs it once with the stored state.
  void LikeValueChange(bool isOn);
  void OnInfoClick();
  void OnShapeClick();
  void OnShareClick();
  void OnBackClick();

 private:
  // Loads the record, shows the body, and the picture on the next frame.
  platform::Task<void> Load();

  FinishedServices services;
  std::string pictureName;
  ICompletedView& view;
  std::optional<finished::ViewData> viewData;
  std::int32_t level = 0;
  std::int32_t time = 0;
  content::AliveToken alive;
  platform::FlowHandle loading;  // last: stopped before the members it uses go
};

}  // namespace tinfold::finished
