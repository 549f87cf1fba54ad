/*
 * Fills a panel object with its background, text and entry animation, for the hints and notices
 * shown over the game. Each Build works on the object its component sits on and ends with the
 * shared PlayActive pop. Gift4Info and SaveNotice then schedule their own removal, while
 * Gift123Info stays until someone else takes it away. Without a stage there is neither a pop nor a
 * timed removal.
 */
#include "game/view/gift_panels.hpp"

#include "game/hud_format.hpp"
#include "game/view/hud_controls.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"

namespace tinfold::game::view {

namespace {

// The "active" animation of both panels: a small pop from 0.8 of their size.
void PlayActive(ui::Component& panel) {
  ui::Stage* stage = panel.GetStage();
  if (!stage) return;
  ui::SceneObject& o = panel.Owner();
  // The scale found here is the one the pop returns to, so the caller has to set it before Build:
  // a panel at 0.5 starts at 0.4 and grows back to 0.5.
  const ui::Vec2 scale = o.Rect().LocalScale;
  o.Rect().LocalScale = ui::Vec2{scale.X * 0.8f, scale.Y * 0.8f};
  stage->Tweens().Scale(o, scale, 0.3f)->SetEase(ui::Ease::OutBack);
}

}  // namespace

void Gift123Info::Build(const std::string& content, std::function<void()> onClose) {
  ui::SceneObject& o = Owner();
  o.Rect().SizeDelta = Size;
  auto& bg = o.AddComponent<ui::Image>();
  bg.Tint = ui::Skin::Panel;
  bg.CornerRadius = 60;
  bg.Shadow = true;
  text = &hud::AddText(o, "Text", content, 50, ui::Skin::TextColor, {Size.X - 240, Size.Y - 40});
  // The text is 880 wide and starts at 40, so it ends at 920 and leaves 200 units on the right for
  // the close button and its margin of 40.
  text->Owner().Rect().Place({0, 0.5f}, {40, 0}, {Size.X - 240, Size.Y - 40});
  text->Wrap = true;
  ui::Button& close = ui::widgets::IconButton(o, "GiftHintCloseButton",
                                              ui::widgets::IconRole::Close, hud::ButtonSize);
  close.Owner().Rect().Place({1, 0.5f}, {-40, 0}, {hud::ButtonSize, hud::ButtonSize});
  // The button just reports the press; the panel does not remove itself, so onClose has to see to
  // that.
  close.OnClick.AddListener([onClose = std::move(onClose)] {
    if (onClose) onClose();
  });
  PlayActive(*this);
}

void Gift4Info::Build(const std::string& content, picture::PaletteColor background) {
  ui::SceneObject& o = Owner();
  o.Rect().SizeDelta = Size;
  auto& bg = o.AddComponent<ui::Image>();
  bg.Tint = {background.R, background.G, background.B, 1};
  bg.CornerRadius = 60;
  bg.Shadow = true;
  bg.RaycastTarget = false;
  // The ink is derived from the background, so the text and the mark stay readable on whichever
  // palette colour was filled.
  const picture::PaletteColor grey =
      HudFormat::TextColor({background.R, background.G, background.B, 1});
  const ui::Color ink{grey.R, grey.G, grey.B, 1};
  auto& mark = hud::AddText(o, "Mark", "\xE2\x9C\x93", 80, ink, {140, 140}, true);  // check mark
  mark.Face = platform::Font::Numbers;  // the screen font has no check mark
  mark.Owner().Rect().Place({0, 0.5f}, {40, 0}, {140, 140});
  // The mark covers 40 to 180; the text follows from 180 and is 780 wide, which leaves 40 free at
  // the right edge.
  text = &hud::AddText(o, "Text", content, 52, ink, {Size.X - 220, Size.Y}, true);
  text->Owner().Rect().Place({0, 0.5f}, {180, 0}, {Size.X - 220, Size.Y});
  PlayActive(*this);
  if (ui::Stage* stage = GetStage()) {
    // The panel can be gone before the time is up, for instance with its scene, so the task looks
    // it up through the reference and does nothing if it finds null.
    removal = stage->Scheduler().After(LifeSeconds, [ref = ui::ObjectRef(&o)] {
      if (auto* object = ref.Get()) object->Destroy();
    });
  }
}

void SaveNotice::Build(const std::string& content) {
  ui::SceneObject& o = Owner();
  o.Rect().SizeDelta = Size;
  auto& bg = o.AddComponent<ui::Image>();
  bg.Tint = {1.0f, 0.93f, 0.88f, 0.97f};  // a soft warm tone: a warning, not an alarm
  bg.CornerRadius = 65;
  bg.Shadow = true;
  bg.RaycastTarget = false;
  const ui::Color ink{0.55f, 0.2f, 0.12f, 1};
  // Centred and 80 narrower than the panel, which keeps 40 free at either side.
  text = &hud::AddText(o, "Text", content, 44, ink, {Size.X - 80, Size.Y}, true);
  text->Owner().Rect().Place({0.5f, 0.5f}, {0, 0}, {Size.X - 80, Size.Y});
  PlayActive(*this);
  if (ui::Stage* stage = GetStage()) {
    // Guarded like the removal in Gift4Info, as the notice may go earlier than its timer.
    removal = stage->Scheduler().After(LifeSeconds, [ref = ui::ObjectRef(&o)] {
      if (auto* object = ref.Get()) object->Destroy();
    });
  }
}

}  // namespace tinfold::game::view
