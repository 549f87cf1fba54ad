#pragma once

#include <functional>
#include <optional>
#include <span>

#include "game/paint_view_state.hpp"
#include "platform/input.hpp"

namespace tinfold::game {

// Reads the touches on the picture: one finger drags it or taps a cell, two
// fingers pinch to zoom about their midpoint. A touch that was ever dragged, or
// during which a second finger came down, never paints. While the zoom animation
// runs, touches are ignored. The mouse is not a finger: its clicks paint whatever
// their count, and in paint mode its left drag is a brush over every cell it
// crosses (unless MouseDragPaints is off, when it drags the picture as a finger);
// the wheel zooms about the pointer and a right or middle drag pans.
class PaintScrollInput {
 public:
  // Pixels a finger moves before the touch becomes a drag, as the engine's event
  // system counts it.
  static constexpr float DragThreshold = 10.0f;
  static constexpr float WheelZoomStep = 1.1f;  // zoom factor per wheel notch

  using TapHandler = std::function<void(platform::Vec2 position)>;
  // `strokeStart`: the first cells of a stroke; the rest of it follows frame by frame.
  using BrushHandler = std::function<void(std::span<const picture::Int2> cells, bool strokeStart)>;

  // `onPaint` gets the positions of taps in paint mode (PaintController::Paint).
  PaintScrollInput(PaintViewState& paintView, TapHandler onPaint)
      : paintView(paintView), onPaint(std::move(onPaint)) {}

  // The scene area in which touches count, pixels.
  platform::RectF BodyRect;
  // Whether the scroll view is the selected object (a popup or button takes it).
  bool Selected = true;
  // The brush's strokes (PaintController::BrushPaint), frame by frame.
  BrushHandler OnBrush;
  bool MouseDragPaints = true;

  void Update(const platform::Input& input, double dt);
  bool IsPaintTouch() const { return isPaintTouch; }

 private:
  void OneTouch(const platform::Touch& touch, double dt);
  void Pinch(const platform::Touch& a, const platform::Touch& b);
  void Desktop(const platform::Input& input, double dt);
  void EndDrag();
  void Brush(platform::Vec2 screenPoint);

  PaintViewState& paintView;
  TapHandler onPaint;
  bool isPaintTouch = true;
  std::optional<int> dragFinger;
  float travelled = 0;
  bool dragging = false;
  bool brushing = false;
  bool strokePainted = false;  // the stroke under way has handed cells over
  platform::Vec2 brushedTo;    // screen point the last stroke ended at
};

}  // namespace tinfold::game
