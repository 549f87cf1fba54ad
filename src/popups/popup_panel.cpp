/*
 * Builds what popups have in common: a backdrop over the whole screen, a centred panel and its
 * title.
 */
#include "popups/popup_panel.hpp"

#include "ui/graphic.hpp"
#include "ui/popup_fit.hpp"
#include "ui/skin.hpp"
#include "ui/widgets.hpp"

namespace tinfold::popups {

ui::SceneObject& PopupPanel(ui::SceneObject& root, ui::Vec2 size) {
  root.Rect().Stretch();
  auto& dim = root.CreateChild("Dim");
  dim.Rect().Stretch();
  auto& shade = dim.AddComponent<ui::Image>();
  shade.Tint = ui::Skin::Current.Backdrop;  // takes the touches meant for the screen below
  auto& panel = ui::widgets::Panel(root, "Popup", size).Owner();
  panel.Rect().Place({0.5f, 0.5f}, {0, 0}, size);
  // Keeps the panel fitted to the screen, so callers can lay out its content in design units.
  panel.AddComponent<ui::PopupFit>();
  return panel;
}

ui::Text& PopupTitle(ui::SceneObject& panel, const std::string& text, float y) {
  auto& title = ui::widgets::Label(panel, "Title", text, 60);
  title.Bold = true;
  title.Owner().Rect().Place({0.5f, 1}, {0, y}, {900, 120});
  return title;
}

}  // namespace tinfold::popups
