/*
 * Slides the owner when the state changes, or places it at once without a stage.
 */
#include "controls/panel_animation.hpp"

#include "ui/stage.hpp"

namespace tinfold::controls {

void PanelAnimation::Show(bool isVisible) {
  if (isVisible == isOpen) return;
  isOpen = isVisible;
  ui::Stage* stage = GetStage();
  if (!stage) {
    Owner().Rect().SetLocalPosition(isOpen ? start : end);
    return;
  }
  // Ends a slide still running, so two moves never compete.
  stage->Tweens().Kill(Owner());
  stage->Tweens().LocalMove(Owner(), isOpen ? start : end, Duration)->SetEase(ui::Ease::InOutQuint);
}

}  // namespace tinfold::controls
