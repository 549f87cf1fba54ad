#pragma once

#include <string>
#include <utility>

#include "screens/parameters.hpp"
#include "screens/screen_opener.hpp"

namespace tinfold::popups {

// The "Alert" popup: a title, a description and OK, which runs OnOk and closes.
class AlertController {
 public:
  AlertController(screens::AlertParameters params, screens::ScreenOpener& opener)
      : params(std::move(params)), opener(opener) {}

  const std::string& Title() const { return params.Title; }
  const std::string& Description() const { return params.Description; }

  void OnOkClick() {
    if (params.OnOk) params.OnOk();
    opener.ClosePopup();
  }

 private:
  screens::AlertParameters params;
  screens::ScreenOpener& opener;
};

}  // namespace tinfold::popups
