#include "popups/alert/alert_view.hpp"

#include <algorithm>

#include "popups/popup_panel.hpp"
#include "ui/popup_fit.hpp"
#include "ui/screen_chrome.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"

namespace tinfold::popups {

void AlertView::Awake() {
  if (!params) return opener.ClosePopup();
  controller = std::make_unique<AlertController>(std::move(*params), opener);
  // A long text (the terms) is set smaller and the panel grows with it, up to the
  // design height.
  const bool longText = controller->Description().size() > 400;
  const float fontSize = longText ? 34 : 48;
  const float width = longText ? 1160 : 1040;
  auto& panel = PopupPanel(Owner(), {width, 760});
  PopupTitle(panel, controller->Title(), -70);
  auto& description = ui::widgets::Label(panel, "Description", controller->Description(), fontSize);
  description.Wrap = true;
  description.Owner().Rect().Place({0.5f, 1}, {0, -200}, {width - 140, 300});
  if (longText) {
    description.Anchor = ui::TextAnchor::UpperLeft;
    const float height = std::min(1800.0f, description.PreferredSize().Y + 20);
    description.Owner().Rect().SizeDelta.Y = height;
    panel.Rect().SizeDelta.Y = std::max(760.0f, height + 460);
    // Fitted again for its new height, so the whole panel shows on a wide screen too.
    if (auto* fit = panel.GetComponent<ui::PopupFit>()) fit->Fit();
  }
  ui::chrome::ButtonAt(panel, "OkButton", "OK", (width - 420) / 2, 80, 420, 160)
      .OnClick.AddListener([this] { controller->OnOkClick(); });
}

}  // namespace tinfold::popups
