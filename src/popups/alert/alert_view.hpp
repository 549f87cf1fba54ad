#pragma once

#include <memory>
#include <optional>

#include "popups/alert/alert_controller.hpp"
#include "screens/parameters.hpp"
#include "screens/screen_opener.hpp"
#include "ui/component.hpp"

namespace tinfold::popups {

// The popup "Alert": a title, a text and OK. A long text (the shipped terms) is set
// smaller in a panel that grows with it.
class AlertView final : public ui::Component {
 public:
  AlertView(std::optional<screens::AlertParameters> params, screens::ScreenOpener& opener)
      : params(std::move(params)), opener(opener) {}
  AlertController* Controller() const { return controller.get(); }

 protected:
  void Awake() override;

 private:
  std::optional<screens::AlertParameters> params;
  screens::ScreenOpener& opener;
  std::unique_ptr<AlertController> controller;
};

}  // namespace tinfold::popups
