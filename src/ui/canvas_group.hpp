#pragma once

#include "ui/component.hpp"

namespace tinfold::ui {

// Fades a subtree and switches its touches off as a whole.
class CanvasGroup : public Component {
 public:
  float Alpha = 1;
  bool Interactable = true;
  bool BlocksRaycasts = true;
};

// Clips the drawing and touches of the children to the object's rectangle
// (axis-aligned on screen): the viewport of scroll areas and pagers.
class RectMask : public Component {};

}  // namespace tinfold::ui
