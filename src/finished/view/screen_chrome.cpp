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
  notice.actionButton =
      &ui::widgets::TextButton(holder, "OpenFolderButton", "", {ActionWidth, 110});
  notice.actionButton->Owner().Rect().Place({1, 0.5f}, {-20, 0}, {ActionWidth, 110});
  notice.actionButton->Owner().Rect().Pivot = {1, 0.5f};
  notice.actionText = notice.actionButton->Owner().GetComponentInChildren<ui::Text>();
  if (notice.actionText) notice.actionText->FontSize = 40;
  notice.actionButton->OnClick.AddListener([&notice] {
    if (notice.action) notice.action();
  });
  notice.actionButton->Owner().SetActive(false);
  holder.SetActive(false);
  return notice;
}

void Notice::Show(const std::string& message, const std::string& actionLabel,
                  std::function<void()> onAction) {
  const bool withAction = !actionLabel.empty() && onAction;
  action = withAction ? std::move(onAction) : std::function<void()>();
  actionButton->Owner().SetActive(withAction);
  if (actionText) actionText->SetText(actionLabel);
  // The text keeps clear of the button.
  auto& textRect = text->Owner().Rect();
  textRect.Stretch(24);
  if (withAction) {
    textRect.SizeDelta.X -= ActionWidth + 20;
    textRect.AnchoredPosition.X -= (ActionWidth + 20) / 2;
  }
  text->SetText(message);
  // A word wider than the bar (a long path) cannot wrap: the line is set smaller instead.
  text->Wrap = true;
  text->ShrinkToFit = false;
  if (text->PreferredSize().X > text->Owner().Rect().Size().X + 1) {
    text->Wrap = false;
    text->ShrinkToFit = true;
  }
  // The bar grows upwards with the lines of a long message, so every word stays on it.
  auto& holder = Owner().Rect();
  const float padding = 2 * 24;
  holder.SizeDelta.Y = std::max(MinHeight, text->PreferredSize().Y + padding);
  left = withAction ? WithActionSeconds : ShownSeconds;
  Owner().SetActive(true);
}

void ShowShareNotice(Notice& notice, PictureSharer& sharer, const ShareOutcome& outcome) {
  if (outcome.Folder.empty()) return notice.Show(outcome.Message);
  notice.Show(outcome.Message, PictureSharer::OpenFolderLabel,
              [&notice, &sharer, outcome, alive = ui::ObjectRef(&notice.Owner())] {
                sharer.OpenFolder(outcome, [&notice, alive](std::string failed) {
                  if (alive.Get()) notice.Show(failed);
                });
              });
}

void Notice::Update(double dt) {
  if (left <= 0) return;
  left -= dt;
  if (left <= 0) Owner().SetActive(false);
}

}  // namespace tinfold::finished
