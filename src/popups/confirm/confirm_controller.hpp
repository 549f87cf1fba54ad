#pragma once

#include <functional>
#include <optional>
#include <string>

#include "screens/parameters.hpp"
#include "screens/screen_names.hpp"
#include "screens/screen_opener.hpp"
#include "ui/component.hpp"
#include "ui/pointer_events.hpp"

namespace tinfold::popups {

class ConfirmView;

// "Confirm": asks a yes/no question. No (and the close button, and Back) runs the
// opener's OnNo when it has one and closes it; Yes runs the opener's OnYes and then closes the
// popup, since the one opener (deleting an imported picture) leaves it open.
class ConfirmController final : public ui::Component, public ui::SceneInputHandler {
 public:
  static constexpr const char* SceneName = screens::ScreenNames::ConfirmPopup;
  ConfirmController(std::optional<screens::ConfirmParameters> params, screens::ScreenOpener& opener)
      : opener(opener) {
    if (params) {
      title = std::move(params->Title);
      description = std::move(params->Description);
      onYes = std::move(params->OnYes);
      onNo = std::move(params->OnNo);
    }
  }
  ConfirmView* view = nullptr;

  void OnYesClick();
  void OnNoClick();
  bool OnBack() override {
    OnNoClick();
    return true;
  }

  const std::string& Title() const { return title; }
  const std::string& Description() const { return description; }
  // A button was pressed: the popup is on its way out and ignores further presses.
  bool Closing() const { return closing; }

 protected:
  void Awake() override;

 private:
  void Close();

  screens::ScreenOpener& opener;
  std::string title;
  std::string description;
  std::function<void()> onYes;
  std::function<void()> onNo;
  bool closing = false;
};

}  // namespace tinfold::popups
