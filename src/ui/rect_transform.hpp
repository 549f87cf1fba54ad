#pragma once

#include <optional>

#include "ui/geometry.hpp"

namespace tinfold::ui {

class SceneObject;

// The layout rectangle of a scene object. Local spaces have y growing upwards and
// their origin at the object's pivot; the root of a scene is the screen in pixels
// (origin at the lower-left corner). The rectangle's size is its anchors' share of
// the parent's size plus SizeDelta; its pivot sits AnchoredPosition away from the
// anchor reference point (the anchors' box interpolated by the pivot).
class RectTransform {
 public:
  explicit RectTransform(SceneObject& owner) : owner(&owner) {}

  Vec2 AnchorMin{0.5f, 0.5f};
  Vec2 AnchorMax{0.5f, 0.5f};
  Vec2 Pivot{0.5f, 0.5f};
  Vec2 AnchoredPosition{};
  Vec2 SizeDelta{100, 100};
  Vec2 LocalScale{1, 1};
  float Rotation = 0;  // degrees, counter-clockwise

  Vec2 Size() const;
  // Sets SizeDelta so that Size() becomes `size` with the current anchors.
  void SetSize(Vec2 size);
  // The rectangle in local space: lower-left corner at -Size × Pivot.
  Rect LocalRect() const;

  // The pivot's position in the parent's local space.
  Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 position);

  // Anchors, pivot and position in one call: the common "stretch to parent" case.
  void Stretch(float inset = 0);
  // Fixed size, anchored and pivoted at the same relative point of the parent.
  void Place(Vec2 anchorAndPivot, Vec2 anchoredPosition, Vec2 size);

  // Moves the pivot without moving the rectangle in its parent.
  void SetPivotKeepPosition(Vec2 newPivot);

  Transform2D LocalToParent() const;
  Transform2D LocalToWorld() const;  // world = screen pixels, y up
  std::optional<Transform2D> WorldToLocal() const;
  // Screen pixels (y down, as touches come) to a local point; none when the object
  // is scaled to nothing.
  std::optional<Vec2> ScreenToLocal(Vec2 screenPixel) const;
  Vec2 LocalToScreen(Vec2 local) const;
  // Axis-aligned bounds on screen, pixels with y down.
  platform::RectF ScreenRect() const;
  bool ContainsScreenPoint(Vec2 screenPixel) const;

 private:
  Rect ParentRect() const;
  float ScreenHeight() const;
  SceneObject* owner;
};

}  // namespace tinfold::ui
