#pragma once

#include <string>
#include <utility>

#include "finished/screen_navigator.hpp"
#include "popups/parameters.hpp"

namespace tinfold::finished {

// The "Alert" popup: a title, a description and OK, which runs OnOk and closes.
class AlertController {
 public:
  AlertController(popups::AlertParameters params, ScreenNavigator& navigator)
      : params(std::move(params)), navigator(navigator) {}

  const std::string& Title() const { return params.Title; }
  const std::string& Description() const { return params.Description; }

  void OnOkClick() {
    if (params.OnOk) params.OnOk();
    navigator.ClosePopup();
  }

 private:
  popups::AlertParameters params;
  ScreenNavigator& navigator;
};

}  // namespace tinfold::finished
