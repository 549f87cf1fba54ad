#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "finished/picture_sharer.hpp"
#include "finished/view/screen_context.hpp"
#include "screens/parameters.hpp"
#include "screens/screen_names.hpp"
#include "ui/button.hpp"
#include "ui/component.hpp"
#include "ui/scene_object.hpp"
#include "ui/screen_chrome.hpp"
#include "ui/stage.hpp"
#include "ui/text.hpp"

namespace tinfold::finished {

// The parts the finished-picture screens share: the screen chrome of every full screen,
// their opening, and a line that tells the player where a shared picture went.
namespace chrome {

using ui::chrome::Background;
using ui::chrome::BackHeader;
using ui::chrome::BeginScreen;
using ui::chrome::ButtonAt;
using ui::chrome::FollowScreen;
using ui::chrome::HeaderBackground;
using ui::chrome::HeaderHeight;
using ui::chrome::HeaderPart;
using ui::chrome::Layout;
using ui::chrome::PictureBody;

// The parameters a screen was opened with, with the shared context put in `context`;
// nothing when either is missing, and the player goes back to loading.
template <class P>
std::optional<P> OpenScreen(Handed<P>& handed, std::unique_ptr<ScreenContext>& context) {
  context = std::move(handed.Context);
  if (!handed.Parameters || !context) {
    handed.Opener.LoadScene(screens::ScreenNames::LoadingScene);
    return std::nullopt;
  }
  return std::move(handed.Parameters);
}

}  // namespace chrome

// A message for a few seconds (where a shared file went), `bottom` design units above
// the bottom of the screen, with an action button at its right end when one is given
// ("OpenFolderButton"); the message stays longer then, so the button can be reached.
class Notice final : public ui::Component {
 public:
  static constexpr double ShownSeconds = 5;
  static constexpr double WithActionSeconds = 8;
  static constexpr float MinHeight = 150;
  static constexpr float ActionWidth = 300;
  static Notice& Build(ui::SceneObject& root, float s, float bottom);
  void Show(const std::string& message, const std::string& actionLabel = {},
            std::function<void()> action = {});
  const std::string& Message() const { return text->Content; }
  bool HasAction() const { return actionButton->Owner().ActiveSelf(); }

 protected:
  void Update(double dt) override;

 private:
  ui::Text* text = nullptr;
  ui::Button* actionButton = nullptr;
  ui::Text* actionText = nullptr;
  std::function<void()> action;
  double left = 0;
};

// Shows a share's outcome on `notice` with the Open-folder action of `sharer`; a failed
// action says so on the same notice.
void ShowShareNotice(Notice& notice, PictureSharer& sharer, const ShareOutcome& outcome);

}  // namespace tinfold::finished
