/*
 * Builds the backdrop, panel, title and close button that popups share, and scales the panel to
 * the screen. Build returns plain pointers into the scene under `root`, so a frame is usable only
 * while those objects exist, and Scale needs a frame that came from Build.
 */
#include "game/popups/popup_frame.hpp"

#include "ui/graphic.hpp"
#include "ui/skin.hpp"
#include "ui/widgets.hpp"

namespace tinfold::popups {

PopupFrame PopupFrame::Build(ui::SceneObject& root, ui::Vec2 panelSize, const std::string& title,
                             const std::string& closeName, std::function<void()> onClose) {
  root.Rect().Stretch();
  ui::SceneObject& backdrop = root.CreateChild("Backdrop");
  backdrop.Rect().Stretch();
  auto& dim = backdrop.AddComponent<ui::Image>();
  dim.Tint = ui::Skin::Current.Backdrop;

  PopupFrame frame;
  ui::Image& panel = ui::widgets::Panel(root, "Popup", panelSize, ui::Skin::Panel, 72, true);
  frame.popupRT = &panel.Owner();
  ui::Text& heading = ui::widgets::Label(panel.Owner(), "Title", title, 72, ui::Skin::TextColor);
  heading.Bold = true;
  // Leaves 160 units free on each side, so a 1000-unit panel has a 680-unit title.
  heading.Owner().Rect().Place({0.5f, 1}, {0, -60}, {panelSize.X - 320, 120});
  frame.title = &heading;

  auto& close = ui::widgets::IconButton(panel.Owner(), closeName, ui::widgets::IconRole::Close);
  close.Owner().Rect().Place({1, 1}, {-40, -40}, close.Owner().Rect().SizeDelta);
  // The listener owns the callback, which may be empty; the press then does nothing.
  close.OnClick.AddListener([onClose = std::move(onClose)] {
    if (onClose) onClose();
  });
  return frame;
}

void PopupFrame::Scale(ui::Vec2 screen) const {
  // Measures the unscaled design size, so repeated calls don't compound the scale.
  const float s = ui::PopupScale(screen, popupRT->Rect().SizeDelta);
  popupRT->Rect().LocalScale = {s, s};
}

ui::Button& PopupButton(ui::SceneObject& parent, const std::string& name, const std::string& label,
                        ui::Vec2 size) {
  return ui::widgets::TextButton(parent, name, label, size, ui::Skin::Accent);
}

}  // namespace tinfold::popups
