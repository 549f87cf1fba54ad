#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.hpp"

namespace tinfold::ui {

class Stage;
class SceneObject;
class Selectable;

// A control as a script or a tool sees it.
struct ControlInfo {
  std::string Name;
  std::string Kind;            // "button", "toggle", "slider", ...
  platform::RectF ScreenRect;  // pixels, y down, clipped by scroll viewports
  SceneObject* Object = nullptr;
  Selectable* Control = nullptr;
};

// The visible, interactable controls of the scene that has the input, in drawing
// order (the last is the topmost). Hidden, faded-out, clipped-away and
// off-screen controls are left out.
std::vector<ControlInfo> ListControls(Stage& stage);
// The topmost listed control of that name.
std::optional<ControlInfo> FindControl(Stage& stage, std::string_view name);
// Presses a listed control as a tap would (a button's click, a toggle's switch).
// False when no such control is listed.
bool PressControl(Stage& stage, std::string_view name);

}  // namespace tinfold::ui
