/*
 * Runs the tutorial as a state machine whose `phase` decides which tap or animation end counts
 * next. The end of a focus animation opens a tool for tapping, the tap opens a cell, and painting
 * the cell starts the next focus. The second cell skips the tool tap. After the third cell,
 * Complete waits on the frame scheduler and then lets OnContinue act.
 */
#include "popups/tutorial/tutorial_controller.hpp"

#include "platform/log.hpp"
#include "screens/screen_names.hpp"

namespace tinfold::popups {

void TutorialController::Awake() {
  if (services.Analytics) services.Analytics->LogTutorialBegin();
}

void TutorialController::Begin() {
  // A second call does nothing, so the first focus cannot be restarted.
  if (phase != Phase::None) return;
  phase = Phase::AnimStart1;
  tutorialView.Focus(TutorialTarget::FillTool, FillFocusWait,
                     [this] { FocusEnded(Phase::AnimStart1); });
}

// A focus animation ends the phase that started it, and only that one.
void TutorialController::FocusEnded(Phase expected) {
  if (phase != expected) return;
  switch (phase) {
    case Phase::AnimStart1:
      phase = Phase::AnimEnd1;
      tutorialView.ShowHand(TutorialTarget::FillTool);
      tutorialView.ShowTooltip(TutorialTool::Fill, true);
      tutorialView.Pulse(TutorialTarget::FillTool);
      break;
    case Phase::AnimStart2:
      // Held within this call alone, so no tap meets this phase; the fill tool's pulse started
      // here gives way to the one on Cell2 below.
      phase = Phase::AnimEnd2;
      tutorialView.ShowHand(TutorialTarget::FillTool);
      tutorialView.ShowHeader(0);
      tutorialView.Pulse(TutorialTarget::FillTool);
      // The fill tool is still on from the first cell: the second cell follows at once.
      phase = Phase::Step2;
      tutorialView.ShowHeader(0);
      tutorialView.MoveRingAndHand(TutorialTarget::Cell2);
      tutorialView.Pulse(TutorialTarget::Cell2);
      break;
    case Phase::AnimStart3:
      phase = Phase::AnimEnd3;
      tutorialView.ShowHand(TutorialTarget::BombTool);
      tutorialView.ShowHeader(0);
      tutorialView.ShowTooltip(TutorialTool::Bomb, true);
      tutorialView.Pulse(TutorialTarget::BombTool);
      break;
    default:
      break;
  }
}

void TutorialController::OnFill() {
  // Taps during the focus animation come too early and are dropped, as are repeated taps once
  // Step1 has begun.
  if (phase != Phase::AnimEnd1) return;
  phase = Phase::Step1;
  tutorialView.ShowSelected(TutorialTool::Fill, true);
  tutorialView.ShowTooltip(TutorialTool::Fill, false);
  tutorialView.MoveRingAndHand(TutorialTarget::Cell1);
  tutorialView.Pulse(TutorialTarget::Cell1);
}

void TutorialController::OnPaint1() {
  if (phase != Phase::Step1) return;
  phase = Phase::AnimStart2;
  tutorialView.ShowHeader(1);
  tutorialView.ShowPicture(1);
  tutorialView.HideHand();
  tutorialView.StopAnimation();
  tutorialView.Focus(TutorialTarget::Cell2, FocusWait, [this] { FocusEnded(Phase::AnimStart2); });
}

void TutorialController::OnPaint2() {
  if (phase != Phase::Step2) return;
  phase = Phase::AnimStart3;
  tutorialView.ShowPicture(2);
  tutorialView.HideHand();
  tutorialView.ShowHeader(2);
  tutorialView.StopAnimation();
  tutorialView.Focus(TutorialTarget::BombTool, FocusWait,
                     [this] { FocusEnded(Phase::AnimStart3); });
}

void TutorialController::OnBomb() {
  if (phase != Phase::AnimEnd3) return;
  phase = Phase::Step3;
  tutorialView.ShowHeader(0);
  tutorialView.MoveRingAndHand(TutorialTarget::Cell3);
  tutorialView.ShowTooltip(TutorialTool::Bomb, false);
  // ShowSelected changes one tool at a time, so the fill tool's mark has to be taken off
  // separately.
  tutorialView.ShowSelected(TutorialTool::Fill, false);
  tutorialView.ShowSelected(TutorialTool::Bomb, true);
  tutorialView.Pulse(TutorialTarget::Cell3);
}

void TutorialController::OnPaint3() {
  if (phase != Phase::Step3) return;
  // Set before the flow starts, so a repeated tap on the cell fails the check above and cannot
  // start a second one.
  phase = Phase::Congratulation;
  tutorialView.StopAnimation();
  tutorialView.ShowPicture(3);
  tutorialView.HideHand();
  tutorialView.ClearHighlight();
  tutorialView.ShowHeader(3);
  completion = platform::StartFlow(Complete());
}

// The congratulation comes 2 seconds after the third cell and the button 3 seconds later, 5 in
// all.
platform::Task<void> TutorialController::Complete() {
  co_await services.Frames.Seconds(CompletionDelay);
  tutorialView.ShowHeader(0);
  tutorialView.ShowCompletion();
  co_await services.Frames.Seconds(ContinueDelay);
  // Set before the button shows, so its first press is already accepted.
  continueShown = true;
  tutorialView.ShowContinue();
}

void TutorialController::OnContinue() {
  if (!continueShown || leaving) return;
  // Stays set, so a second press while the next scene loads does not store, log and load again.
  leaving = true;
  // Without the key the next start shows the tutorial again, which is the safe side.
  if (auto stored = services.Preferences.SetString(GameKey, GameValue); !stored) {
    platform::LogWarning("tutorial: the finished tutorial could not be stored: ",
                         stored.error().Message);
  }
  if (services.Analytics) services.Analytics->LogTutorialComplete();
  services.Opener.ReleaseUnusedAssets();
  services.Opener.LoadScene(screens::ScreenNames::LoadingScene);
}

}  // namespace tinfold::popups
