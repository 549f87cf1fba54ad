#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "ui/button.hpp"
#include "ui/component.hpp"
#include "ui/text.hpp"
#include "ui/tween.hpp"

namespace tinfold::game::view {

// One gift button ("Gift1Button" .. "Gift4Button"): the icon, a badge with the
// amount and the increase that pops up when a chest adds to it.
class GiftButton final : public ui::Component {
 public:
  static constexpr float AddSeconds = 0.9f;

  void Build(int giftId, std::function<void(int)> onPress);
  // Init's form: the amount on the badge, no increase shown.
  void SetNumbers(std::int32_t newPixels);
  // Show's form: an amount above the one shown last also shows "+increase" and
  // plays the button's animation.
  void UpdateNumbers(std::int32_t newPixels);
  void SetEnabled(bool enabled) { button->Interactable = enabled; }

  ui::SceneObject* numberBgGO = nullptr;
  ui::Text* giftNumberText = nullptr;
  ui::Text* giftAddText = nullptr;
  ui::Button* button = nullptr;
  std::int32_t pixels = 0;

 private:
  void PlayActive();
};

// The four gift buttons in id order.
class Gifts final : public ui::Component {
 public:
  void Build(std::function<void(int)> onPress, float spacing);
  // Once, 0.8 s after the game starts; enables the buttons with an amount.
  void Init(const std::array<std::int32_t, 4>& gifts);
  // After every change.
  void Show(const std::array<std::int32_t, 4>& gifts);

  std::array<GiftButton*, 4> giftButtons{};
};

// The flying gift: from the chest to the middle of the screen, growing and
// flipping, then after a pause on to its gift button, shrinking and fading out.
// Positions are screen pixels (y down); the object lives under the scene root.
class GiftCollecting final : public ui::Component {
 public:
  void Show(int giftId, ui::Vec2 startScreen, ui::Vec2 endScreen);
  bool Playing() const;

 private:
  ui::Text* icon = nullptr;
  std::shared_ptr<ui::Tween> flight;
};

}  // namespace tinfold::game::view
