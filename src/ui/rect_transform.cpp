/*
 * Turns anchors, pivot, offsets, scale and rotation into sizes, positions and transforms. Nothing
 * is cached: Size asks for the parent's rectangle, which asks for its own parent's, up to the
 * root, so a change to an ancestor shows in the next call. World space has y up and screen pixels
 * y down, and the conversions between them flip y with the scene's height.
 */
#include "ui/rect_transform.hpp"

#include "ui/scene.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::ui {

Rect RectTransform::ParentRect() const {
  const SceneObject* parent = owner->Parent();
  // The root relies on this: its place then comes from AnchoredPosition alone.
  if (!parent) return {};
  return parent->Rect().LocalRect();
}

float RectTransform::ScreenHeight() const {
  const Scene* scene = owner->GetScene();
  return scene ? scene->ScreenSize().Y : 0;
}

Vec2 RectTransform::Size() const {
  // Anchors 0 and 1 in a parent 300 wide with a SizeDelta of -20 give 280; equal anchors give
  // SizeDelta itself.
  return SizeDelta + Mul(AnchorMax - AnchorMin, ParentRect().Size());
}

void RectTransform::SetSize(Vec2 size) {
  SizeDelta = size - Mul(AnchorMax - AnchorMin, ParentRect().Size());
}

Rect RectTransform::LocalRect() const {
  const Vec2 size = Size();
  const Vec2 min = -Mul(size, Pivot);
  return {min.X, min.Y, size.X, size.Y};
}

Vec2 RectTransform::LocalPosition() const {
  const Rect parent = ParentRect();
  const Vec2 anchorMin = parent.Min() + Mul(AnchorMin, parent.Size());
  const Vec2 anchorMax = parent.Min() + Mul(AnchorMax, parent.Size());
  // In a parent spanning -150 to 150, anchors 0.25 and 0.75 lie at -75 and 75; a pivot of 0 picks
  // -75, and 0.5 picks 0.
  return Lerp(anchorMin, anchorMax, Pivot) + AnchoredPosition;
}

void RectTransform::SetLocalPosition(Vec2 position) {
  AnchoredPosition = AnchoredPosition + (position - LocalPosition());
}

void RectTransform::Stretch(float inset) {
  AnchorMin = {0, 0};
  AnchorMax = {1, 1};
  Pivot = {0.5f, 0.5f};
  AnchoredPosition = {};
  // The centred pivot shares the reduction equally, leaving the inset on each side.
  SizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Place(Vec2 anchorAndPivot, Vec2 anchoredPosition, Vec2 size) {
  AnchorMin = AnchorMax = Pivot = anchorAndPivot;
  AnchoredPosition = anchoredPosition;
  SizeDelta = size;
}

void RectTransform::SetPivotKeepPosition(Vec2 newPivot) {
  // The corner is measured in the parent's space because rotation and scale act about the pivot.
  // It must be read before Pivot changes, so that the difference can be cancelled by
  // AnchoredPosition.
  const Vec2 before = LocalToParent().Apply(LocalRect().Min());
  Pivot = newPivot;
  const Vec2 after = LocalToParent().Apply(LocalRect().Min());
  AnchoredPosition = AnchoredPosition + (before - after);
}

Transform2D RectTransform::LocalToParent() const {
  const Vec2 p = LocalPosition();
  // Applied to a point in reverse order: scale, then rotation, then the move.
  return Transform2D::Translate(p.X, p.Y)
      .Then(Rotation == 0 ? Transform2D{} : ui::Rotation(Rotation))
      .Then(Transform2D::Scale(LocalScale.X, LocalScale.Y));
}

Transform2D RectTransform::LocalToWorld() const {
  Transform2D m = LocalToParent();
  for (const SceneObject* p = owner->Parent(); p; p = p->Parent()) {
    m = p->Rect().LocalToParent().Then(m);
  }
  return m;
}

std::optional<Transform2D> RectTransform::WorldToLocal() const {
  return Inverse(LocalToWorld());
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screenPixel) const {
  auto inverse = WorldToLocal();
  if (!inverse) return std::nullopt;
  return inverse->Apply({screenPixel.X, ScreenHeight() - screenPixel.Y});
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const {
  const Vec2 world = LocalToWorld().Apply(local);
  return {world.X, ScreenHeight() - world.Y};
}

platform::RectF RectTransform::ScreenRect() const {
  const Rect world = TransformBounds(LocalToWorld(), LocalRect());
  // The top edge in y-up space becomes the rectangle's Y: on an 800 high screen, a bottom of 100
  // and height of 50 give 650.
  return {world.X, ScreenHeight() - (world.Y + world.Height), world.Width, world.Height};
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPixel) const {
  auto local = ScreenToLocal(screenPixel);
  // Testing in local space follows a rotated shape exactly, unlike the bounds from ScreenRect.
  return local && LocalRect().Contains(*local);
}

}  // namespace tinfold::ui
