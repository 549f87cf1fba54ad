#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "game/popups/popup_frame.hpp"
#include "remote/remote_config.hpp"
#include "screens/parameters.hpp"
#include "screens/screen_opener.hpp"
#include "screens/services.hpp"
#include "ui/component.hpp"
#include "ui/pointer_events.hpp"

namespace tinfold::popups {

// The amount of each pixel gift: base + (n - 1) × step while the player
// holds n > 0 of that kind, else the base alone (the help shows what a gift is
// worth even before the player has one).
std::array<std::int32_t, 3> GiftHelpPixels(const std::array<std::int32_t, 4>& held,
                                           const content::RemoteConfig& config);
// "Fill {0} cells": the cells a tap with the gift fills (its amount × GiftMultiplier).
std::string GiftHelpText(std::int32_t cells);

class GiftHelpView;

// "Gift Help": explains the three pixel gifts with their current worth.
class GiftHelpController final : public ui::Component, public ui::SceneInputHandler {
 public:
  static constexpr const char* SceneName = "Gift Help";
  // `services` null: the gifts' base amounts are shown.
  GiftHelpController(std::optional<screens::GiftHelpParameters> params,
                     const content::Services* services, screens::ScreenOpener& opener)
      : services(services), opener(opener) {
    if (params) onClose = std::move(params->OnClose);
  }
  GiftHelpView* view = nullptr;

  // Kept from the parameters; none of the buttons invokes it.
  std::function<void()> onClose;

  void OnCloseClick();
  bool OnBack() override {
    OnCloseClick();
    return true;
  }

 protected:
  void Start() override;

 private:
  const content::Services* services;
  screens::ScreenOpener& opener;
};

class GiftHelpView final : public ui::Component {
 public:
  GiftHelpController* controller = nullptr;
  void Build();
  void ShowPixels(const std::array<std::int32_t, 3>& pixels);
  const std::array<ui::Text*, 3>& GiftTexts() const { return giftTexts; }

 protected:
  void Update(double dt) override;

 private:
  PopupFrame frame;
  std::array<ui::Text*, 3> giftTexts{};
};

}  // namespace tinfold::popups
