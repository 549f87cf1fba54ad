#include "finished/view/screen_chrome.hpp"

#include <algorithm>
#include <utility>

#include "ui/graphic.hpp"
#include "ui/skin.hpp"
#include "ui/widgets.hpp"

namespace tinfold::finished {

Notice& Notice::Build(ui::SceneObject& root, float s, float bottom) {
  auto& holder = root.CreateChild("Notice");
  // Above the footer's buttons, so it covers none of them; a dark bar keeps the
  // text readable over the picture.
  holder.Rect().Place({0.5f, 0}, {0, (bottom + 24) * s}, {1200, MinHeight});
  holder.Rect().LocalScale = {s, s};
  auto& notice = holder.AddComponent<Notice>();
  auto& bar =
      ui::widgets::Panel(holder, "Bar", {1200, MinHeight}, {0.17f, 0.18f, 0.26f, 0.94f}, 40);
  bar.RaycastTarget = false;
  bar.Owner().Rect().Stretch();
  notice.text = &ui::widgets::Label(holder, "Text", "", 40, {1, 1, 1, 1});
  notice.text->Owner().Rect().Stretch(24);
  notice.text->Wrap = true;
  holder.SetActive(false);
  return notice;
}

void Notice::Show(const std::string& message) {
  text->SetText(message);
  // The bar grows upwards with the lines of a long message (a path), so every word
  // stays on it.
  auto& holder = Owner().Rect();
  const float padding = 2 * 24;
  holder.SizeDelta.Y = std::max(MinHeight, text->PreferredSize().Y + padding);
  left = ShownSeconds;
  Owner().SetActive(true);
}

void Notice::Update(double dt) {
  if (left <= 0) return;
  left -= dt;
  if (left <= 0) Owner().SetActive(false);
}

}  // namespace tinfold::finished
