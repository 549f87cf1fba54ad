#pragma once

#include <functional>
#include <string>

#include "ui/button.hpp"
#include "ui/scene_object.hpp"
#include "ui/text.hpp"

namespace tinfold::popups {

// The common frame of a centred popup: a dimmed backdrop over the screen below and
// the panel box (`popupRT`), laid out for the design size and scaled uniformly by
// ui::PopupScale.
struct PopupFrame {
  ui::SceneObject* popupRT = nullptr;
  ui::Text* title = nullptr;

  // Builds the frame under `root` with a title and a round close button named
  // `closeName` whose press runs `onClose`.
  static PopupFrame Build(ui::SceneObject& root, ui::Vec2 panelSize, const std::string& title,
                          const std::string& closeName, std::function<void()> onClose);
  // Follows the screen's size.
  void Scale(ui::Vec2 screen) const;
};

// A rounded accent button with a label, at least 120 design units high.
ui::Button& PopupButton(ui::SceneObject& parent, const std::string& name, const std::string& label,
                        ui::Vec2 size = {560, 150});

}  // namespace tinfold::popups
