#pragma once

#include "lobby/lobby_ports.hpp"
#include "ui/scene_object.hpp"
#include "ui/scroll_rect.hpp"

namespace tinfold::lobby {

// The toolkit's scroll area as a picture grid's scroll view. Its content is anchored at
// the top centre, 1280 units wide, and scaled to the grid's width.
class ScrollRectList final : public IListScroll {
 public:
  explicit ScrollRectList(ui::ScrollRect& scroll) : scroll(scroll) {}

  float GridWidth() const override { return scroll.Owner().Rect().Size().X; }
  float ViewportHeight() const override { return View().Rect().Size().Y; }
  float ContentY() const override { return scroll.Content->Rect().AnchoredPosition.Y; }
  float ContentScaleY() const override { return scroll.Content->Rect().LocalScale.Y; }
  void SetContentScale(float s) override {
    // A grid not laid out yet has no width; it keeps scale 1 until it has one.
    if (s > 0) scroll.Content->Rect().LocalScale = {s, s};
  }
  void SetContentHeight(float height) override {
    scroll.Content->Rect().SizeDelta = {1280, height};
  }
  void SetVerticalNormalizedPosition(float position) override {
    scroll.SetVerticalNormalizedPosition(position);
  }
  bool IsActive() const override { return scroll.IsActiveAndEnabled(); }
  platform::Vec2 Velocity() const override { return scroll.Velocity(); }
  void StopMovement() override { scroll.StopMovement(); }

 private:
  const ui::SceneObject& View() const {
    return scroll.Viewport ? *scroll.Viewport : scroll.Owner();
  }
  ui::ScrollRect& scroll;
};

}  // namespace tinfold::lobby
