#pragma once

#include "ui/component.hpp"
#include "ui/event.hpp"
#include "ui/geometry.hpp"
#include "ui/pointer_events.hpp"

namespace tinfold::ui {

class SceneObject;

// A scroll area: a finger drags Content inside Viewport (Content is a child of
// Viewport, moved by its anchored position); released, the content glides on with
// inertia and springs back when dragged past its edges (elastic movement). A glide
// that has slowed below StopSpeed units per second on both axes stops at once, so
// a list at rest sends no more change events.
class ScrollRect : public Component, public DragHandler, public ScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  SceneObject* Content = nullptr;
  SceneObject* Viewport = nullptr;  // defaults to the scroll area's own object
  bool Horizontal = true;
  bool Vertical = true;
  MovementType Movement = MovementType::Elastic;
  float Elasticity = 0.1f;  // seconds the spring takes to bring the content back
  bool Inertia = true;
  float DecelerationRate = 0.135f;  // share of the speed left after one second
  float ScrollSensitivity = 60;     // units per wheel notch
  float StopSpeed = 120;            // units per second; 0 lets a glide fade out alone
  // Normalised position (0..1 per axis; y = 1 at the top) whenever the content moves.
  Event<Vec2> OnValueChanged;

  Vec2 Velocity() const { return velocity; }
  void SetVelocity(Vec2 v) { velocity = v; }
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging; }
  // Moving: dragged, or gliding with some speed.
  bool IsMoving() const { return dragging || velocity.X != 0 || velocity.Y != 0; }

  Vec2 NormalizedPosition();
  void SetNormalizedPosition(Vec2 position);
  float VerticalNormalizedPosition() { return NormalizedPosition().Y; }
  void SetVerticalNormalizedPosition(float y);
  float HorizontalNormalizedPosition() { return NormalizedPosition().X; }
  void SetHorizontalNormalizedPosition(float x);

  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void OnScroll(const platform::WheelStep& step) override;
  bool HitTest(float x, float y) const override;

  // One step of the glide and spring; the stage runs it after the frame's updates.
  void LateUpdate(double dt) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // For areas that decide which drags they follow (the one-finger area).
  int DragPointer() const { return dragPointer; }
  // Takes the finger's position now as the new start of the drag, so the content
  // does not jump after steps that were held back.
  void RebaseDrag(Vec2 screenPixel);

 private:
  SceneObject* View() const;
  Rect ViewBounds() const;
  Rect ContentBounds() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 position);
  void SetAxisNormalized(int axis, float value);
  Vec2 ContentPosition() const;

  bool dragging = false;
  int dragPointer = -1;
  Vec2 pointerStart;
  Vec2 contentStart;
  Vec2 velocity;
  Vec2 previousPosition;
  bool hasPrevious = false;
  Vec2 lastNormalized{-1, -1};
};

// How far an elastic area follows a finger dragged `overStretching` beyond its
// edge, for a view `viewSize` long: less and less the farther it goes.
float RubberDelta(float overStretching, float viewSize);
// A critically damped spring step toward `target` (the glide back of elastic areas).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace tinfold::ui
