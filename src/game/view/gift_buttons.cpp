/*
 * Builds the row of gift buttons and plays the animations around a gift: the "+n" label over a
 * button and the icon that flies across the screen. Gifts hands the amounts to its GiftButtons by
 * index, and a button compares a positive amount with the one it keeps in pixels to find the
 * increase. Gifts::Build has to run before Init and Show, which use the pointers it stores.
 * GiftCollecting works apart from the buttons and gets its end point from the caller.
 */
#include "game/view/gift_buttons.hpp"

#include <cmath>
#include <string>

#include "game/gift_rules.hpp"
#include "game/hud_format.hpp"
#include "game/view/hud_controls.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/tween.hpp"

namespace tinfold::game::view {

void GiftButton::Build(int giftId, std::function<void(int)> onPress) {
  ui::SceneObject& o = Owner();
  ui::Button& b = hud::IconButton(o, "Gift" + std::to_string(giftId + 1) + "Button",
                                  GiftIcons[static_cast<std::size_t>(giftId)], true);
  // Not pressable until Gifts::Init or Show finds an amount above zero for this id.
  b.Interactable = false;
  b.OnClick.AddListener([giftId, onPress = std::move(onPress)] {
    if (onPress) onPress(giftId);
  });
  button = &b;
  ui::Image& badge = hud::Plate(b.Owner(), "NumberBg", {110, 54}, ui::Skin::Accent, 27);
  badge.Owner().Rect().Place({0.5f, 0}, {0, -14}, {110, 54});
  numberBgGO = &badge.Owner();
  giftNumberText =
      &hud::AddText(badge.Owner(), "GiftNumberText", "", 34, {1, 1, 1, 1}, {110, 54}, true);
  giftNumberText->ShrinkToFit = true;
  numberBgGO->SetActive(false);
  // The label hangs on the slot, not on the button, so the button's scale pop in PlayActive leaves
  // its size alone.
  giftAddText = &hud::AddText(o, "GiftAddText", "", 44, ui::Skin::Accent, {200, 64}, true);
  giftAddText->Owner().Rect().Place({0.5f, 0.5f}, {0, 110}, {200, 64});
  giftAddText->Owner().SetActive(false);
}

// A positive amount becomes the base that UpdateNumbers compares with, so a starting amount shows
// no increase. Zero or less hides the badge and the label.
void GiftButton::SetNumbers(std::int32_t newPixels) {
  if (newPixels <= 0) {
    numberBgGO->SetActive(false);
    giftAddText->Owner().SetActive(false);
    return;
  }
  pixels = newPixels;
  numberBgGO->SetActive(true);
  giftNumberText->SetText(HudFormat::Grouped(pixels));
}

void GiftButton::UpdateNumbers(std::int32_t newPixels) {
  if (newPixels <= 0) {
    numberBgGO->SetActive(false);
    giftAddText->Owner().SetActive(false);
    return;
  }
  // The increase is worked out before pixels is overwritten: with 40 shown, 55 gives "+15". An
  // equal or smaller amount changes the badge without the pop-up.
  if (newPixels > pixels) {
    giftAddText->SetText("+" + std::to_string(newPixels - pixels));
    PlayActive();
  }
  pixels = newPixels;
  numberBgGO->SetActive(true);
  giftNumberText->SetText(HudFormat::Grouped(pixels));
}

void GiftButton::PlayActive() {
  ui::SceneObject& add = giftAddText->Owner();
  add.SetActive(true);
  ui::Stage* stage = GetStage();
  if (!stage) return;
  auto& tweens = stage->Tweens();
  // A second increase can arrive while the first still plays; the old tweens are stopped so that
  // two runs don't pull at the same label and button.
  tweens.Kill(add);
  tweens.Kill(button->Owner());
  // A finished run leaves the label at y 150 with alpha 0, so both are put back before it climbs
  // the 60 units again.
  add.Rect().AnchoredPosition = {0, 90};
  giftAddText->Tint.A = 1;
  tweens.AnchorPos(add, {0, 150}, AddSeconds)->SetEase(ui::Ease::OutQuint);
  tweens.Fade(*giftAddText, 0, AddSeconds)
      ->SetEase(ui::Ease::InSine)
      .OnComplete([ref = ui::ObjectRef(&add)] {
        // The label may be destroyed before the fade ends, so the callback asks the reference
        // instead of holding a pointer.
        if (auto* o = ref.Get()) o->SetActive(false);
      });
  button->Owner().Rect().LocalScale = {1.25f, 1.25f};
  tweens.Scale(button->Owner(), {1, 1}, 0.35f)->SetEase(ui::Ease::OutBack);
}

void Gifts::Build(std::function<void(int)> onPress, float spacing) {
  for (int id = 0; id < 4; ++id) {
    ui::SceneObject& slot = Owner().CreateChild("GiftSlot" + std::to_string(id + 1));
    // Place puts the pivot on the anchor: this is the slot's left edge.
    slot.Rect().Place({0, 0.5f}, {spacing * static_cast<float>(id), 0},
                      {hud::ButtonSize, hud::ButtonSize});
    auto& button = slot.AddComponent<GiftButton>();
    button.Build(id, onPress);
    giftButtons[static_cast<std::size_t>(id)] = &button;
  }
}

void Gifts::Init(const std::array<std::int32_t, 4>& gifts) {
  for (std::size_t i = 0; i < 4; ++i) {
    giftButtons[i]->SetEnabled(gifts[i] > 0);
    // The last button gets no number: its badge stays hidden as Build left it, and the amount
    // decides just whether it can be pressed.
    if (i < 3) giftButtons[i]->SetNumbers(gifts[i]);
  }
}

void Gifts::Show(const std::array<std::int32_t, 4>& gifts) {
  for (std::size_t i = 0; i < 4; ++i) {
    giftButtons[i]->SetEnabled(gifts[i] > 0);
    if (i < 3) giftButtons[i]->UpdateNumbers(gifts[i]);
  }
}

bool GiftCollecting::Playing() const {
  return flight && flight->IsActive();
}

void GiftCollecting::Show(int giftId, ui::Vec2 startScreen, ui::Vec2 endScreen) {
  ui::Stage* stage = GetStage();
  // An id outside 0 to 3 would index past GiftIcons. The return comes before the kill below, so
  // such a call leaves a running flight alone.
  if (!stage || giftId < 0 || giftId > 3) return;
  ui::SceneObject& o = Owner();
  // The text is added on the first flight and reused by later ones, which change its glyph, place,
  // scale and tint.
  if (!icon) {
    icon = &o.AddComponent<ui::Text>();
    icon->Face = platform::Font::Emoji;
    icon->TextColor = {1, 1, 1, 1};
    icon->FontSize = 120;
    o.Rect().SizeDelta = {180, 180};
  }
  // A new flight stops the previous one.
  if (flight) flight->Kill();
  auto& tweens = stage->Tweens();
  tweens.Kill(o);
  icon->SetText(GiftIcons[static_cast<std::size_t>(giftId)]);
  o.SetActive(true);
  const ui::Vec2 screen = stage->ScreenSize();
  // The root's local space is the screen with y up and its origin at the centre.
  auto toLocal = [&](ui::Vec2 p) { return ui::Vec2{p.X - screen.X * 0.5f, screen.Y * 0.5f - p.Y}; };
  const float s = stage->ScaleFactor();
  o.Rect().AnchoredPosition = toLocal(startScreen);
  o.Rect().LocalScale = {0.2f * s, 0.2f * s};
  icon->Tint = {1, 1, 1, 0};

  // Append starts a new step and Join runs beside it: 0.4 s to the centre, 0.4 s of rest, 0.4 s to
  // the button, 1.2 s in all.
  auto sequence = tweens.CreateSequence(&o);
  sequence->Append(tweens.AnchorPos(o, {0, 0}, 0.4f));
  sequence->Join(tweens.Fade(*icon, 1, 0.4f));
  // Four flips of 0.1 s, back and forth, while it grows to twice its size.
  auto flips = tweens.Value(
      0, 1, 0.4f,
      [ref = ui::ObjectRef(&o), s](float t) {
        auto* object = ref.Get();
        if (!object) return;
        // The size goes from 0.2 s to 2 s, for example 1.1 s at t = 0.5. The cosine scales the
        // width alone and goes negative, which mirrors the icon; at t = 1 it is back at 1, so the
        // icon rests the right way round.
        const float size = (0.2f + 1.8f * t) * s;
        const float flip = std::cos(3.14159265f * 4.0f * t);
        object->Rect().LocalScale = {size * flip, size};
      },
      &o);
  flips->SetEase(ui::Ease::Linear);
  sequence->Join(flips);
  sequence->AppendInterval(0.4f);
  auto fly = tweens.AnchorPos(o, toLocal(endScreen), 0.4f);
  fly->SetEase(ui::Ease::InQuint);
  sequence->Append(fly);
  auto shrink = tweens.Scale(o, {s, s}, 0.4f);
  shrink->SetEase(ui::Ease::InQuint);
  sequence->Join(shrink);
  auto fade = tweens.Fade(*icon, 0, 0.4f);
  fade->SetEase(ui::Ease::InQuint);
  sequence->Join(fade);
  sequence->AppendCallback([ref = ui::ObjectRef(&o)] {
    if (auto* object = ref.Get()) object->SetActive(false);
  });
  // Kept so that Playing can ask about this flight and the next Show can stop it.
  flight = sequence;
}

}  // namespace tinfold::game::view
