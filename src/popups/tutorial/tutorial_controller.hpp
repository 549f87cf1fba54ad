#pragma once

#include <cstdint>
#include <functional>

#include "engagement/analytics.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/graphics.hpp"
#include "platform/preferences.hpp"
#include "platform/task.hpp"
#include "screens/screen_opener.hpp"

namespace tinfold::popups {

// What the ring and the hand point at.
enum class TutorialTarget { FillTool, BombTool, Cell1, Cell2, Cell3 };
enum class TutorialTool { Fill, Bomb };

// The display operations the tutorial's steps are made of.
class ITutorialView {
 public:
  virtual ~ITutorialView() = default;

  // Stops the running highlight animation, puts the ring on `target` at 32 times its
  // size and, after `waitSeconds`, shrinks it onto the target while the overlay
  // darkens; `ended` runs when both are done (never for a stopped animation).
  virtual void Focus(TutorialTarget target, double waitSeconds, std::function<void()> ended) = 0;
  // Stops the running highlight animation; the ring beats on `target` for ever.
  virtual void Pulse(TutorialTarget target) = 0;
  virtual void StopAnimation() = 0;
  // Ring and hand onto `target`, at its size.
  virtual void MoveRingAndHand(TutorialTarget target) = 0;
  // The hand where the ring is, at the size of `sizeOf`.
  virtual void ShowHand(TutorialTarget sizeOf) = 0;
  virtual void HideHand() = 0;
  virtual void ShowTooltip(TutorialTool tool, bool shown) = 0;
  virtual void ShowSelected(TutorialTool tool, bool shown) = 0;
  // The header's colour and text of step 1 to 3; 0 hides both.
  virtual void ShowHeader(int step) = 0;
  // The sample picture with `painted` (0 to 3) of its cells painted.
  virtual void ShowPicture(int painted) = 0;
  // The third cell is painted: the ring opens wide over the middle, the overlay goes.
  virtual void ClearHighlight() = 0;
  // The dark background, the congratulation, the particles and the sound.
  virtual void ShowCompletion() = 0;
  virtual void ShowContinue() = 0;
};

// The header colours of the three steps, in their order: each step went well, so none
// is red, which reads as a mistake.
inline constexpr platform::Color TutorialHeaderColors[3] = {
    {0 / 255.0f, 150 / 255.0f, 136 / 255.0f, 1},
    {245 / 255.0f, 166 / 255.0f, 35 / 255.0f, 1},
    {26 / 255.0f, 151 / 255.0f, 39 / 255.0f, 1},
};

struct TutorialServices {
  platform::Preferences& Preferences;
  engagement::Analytics* Analytics = nullptr;  // null: nothing logged
  screens::ScreenOpener& Opener;
  platform::FrameScheduler& Frames;
};

// The first-start walk-through on a sample picture: the fill tool, two cells, the bomb
// tool and a third cell, each led to by the ring and the hand, then a congratulation
// and the continue button. The phase only moves forward; a tap that does not fit the
// phase is ignored.
class TutorialController {
 public:
  enum class Phase : std::int32_t {
    None = 0,
    AnimStart1 = 1,
    AnimEnd1 = 2,
    Step1 = 3,
    AnimStart2 = 4,
    AnimEnd2 = 5,
    Step2 = 6,
    AnimStart3 = 7,
    AnimEnd3 = 8,
    Step3 = 9,
    Congratulation = 10,
  };

  // Where the entry scene looks to tell a first start from a later one.
  static constexpr const char* GameKey = "game";
  static constexpr const char* GameValue = "tinfold";
  static constexpr double FillFocusWait = 1.8;
  static constexpr double FocusWait = 1.4;
  static constexpr double CompletionDelay = 2;
  static constexpr double ContinueDelay = 3;

  TutorialController(ITutorialView& view, TutorialServices services)
      : tutorialView(view), services(services) {}

  // Wake-up: the tutorial-begin event.
  void Awake();
  // The frame after the layout: the first step's focus animation.
  void Begin();

  void OnFill();
  void OnBomb();
  void OnPaint1();
  void OnPaint2();
  void OnPaint3();
  // After the completion only: marks the tutorial done and loads "Loading".
  void OnContinue();

  Phase CurrentPhase() const { return phase; }
  bool ContinueShown() const { return continueShown; }

 private:
  void FocusEnded(Phase expected);
  platform::Task<void> Complete();

  ITutorialView& tutorialView;
  TutorialServices services;
  Phase phase = Phase::None;
  bool continueShown = false;
  bool leaving = false;
  platform::FlowHandle completion;
};

}  // namespace tinfold::popups
