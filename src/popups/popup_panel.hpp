#pragma once

#include <string>

#include "ui/geometry.hpp"
#include "ui/scene_object.hpp"
#include "ui/text.hpp"

namespace tinfold::popups {

// A popup's dimmed screen and its panel of `size` design units, fitted to the screen now
// and after every resize.
ui::SceneObject& PopupPanel(ui::SceneObject& root, ui::Vec2 size);
// The panel's bold title, `y` units from its top.
ui::Text& PopupTitle(ui::SceneObject& panel, const std::string& text, float y);

}  // namespace tinfold::popups
