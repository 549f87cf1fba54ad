#pragma once

#include <functional>
#include <optional>
#include <set>
#include <span>

#include "game/paint_view_state.hpp"
#include "platform/input.hpp"

namespace tinfold::game {

// What a key does on the game scene.
enum class GameKey {
  None,
  PanLeft,
  PanRight,
  PanUp,
  PanDown,
  ZoomIn,
  ZoomOut,
  Digit,  // with the digit: a colour number, typed one digit after the other
  NextColor,
  PreviousColor,
  Hint,
  Bomb,
  Bucket,
  Undo,
};

struct KeyBinding {
  GameKey Key = GameKey::None;
  int Digit = -1;  // 0 to 9 for GameKey::Digit
  bool operator==(const KeyBinding&) const = default;
};

// What the keys ask of the scene: the colour buttons' press, the hint and the tool
// toggles. The view's zoom and pan the keyboard drives itself.
struct GameKeyActions {
  std::function<void(int colorIx)> SelectColor;
  std::function<void()> Hint;
  std::function<void()> ToggleBomb;
  std::function<void()> ToggleBucket;
  std::function<void()> Undo;
};

// The colours as the keyboard needs them: how many, which still have open cells,
// and the one on show.
struct ColorChoice {
  int PaletteCount = 0;
  const std::set<std::int32_t>* Open = nullptr;
  int Shown = -1;
};

// The keyboard on the picture: arrows or WASD pan (a held key keeps gliding), + and -
// zoom about the pointer (else the view's centre), 0 fits the picture, digits pick
// colour numbers (a second digit within TypingSeconds extends the number while it
// names a colour: 1 then 2 is colour 12 in a palette of 12 or more), Tab and
// Shift+Tab step through the colours with open cells, H hints, B and F switch the
// bomb and the bucket, Ctrl+Z takes the last tap back. Escape and full screen are the scene's and
// the window's.
class GameKeys {
 public:
  static constexpr double TypingSeconds = 1.0;
  static constexpr float ZoomStep = 1.25f;
  // Pan keys set the picture gliding at this share of the view's size per second;
  // the glide eases out over about a quarter of the view.
  static constexpr float PanSpeed = 0.6f;

  static KeyBinding Bind(const platform::KeyPress& key);

  explicit GameKeys(PaintViewState& paintView) : paintView(paintView) {}

  GameKeyActions Actions;

  // The frame's keys; `pointer` is the mouse over the window, if any.
  void Update(std::span<const platform::KeyPress> keys, std::optional<platform::Vec2> pointer,
              const ColorChoice& colors, double dt);
  // The on-screen zoom buttons: about the view's centre, as the keys without a pointer.
  void ZoomAboutCentre(float factor) { Zoom(factor, std::nullopt); }

 private:
  void Pan(float x, float y);
  void Zoom(float factor, std::optional<platform::Vec2> pointer);
  void Digit(int digit, const ColorChoice& colors);
  void Step(int direction, const ColorChoice& colors);
  void Select(int colorIx, const ColorChoice& colors);

  PaintViewState& paintView;
  int typed = 0;  // the colour number being typed, 0 for none
  double sinceDigit = 0;
};

}  // namespace tinfold::game
