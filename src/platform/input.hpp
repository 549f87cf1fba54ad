#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.hpp"

namespace tinfold::platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger as the frame sees it. Positions are screen pixels, y from the top.
struct Touch {
  int FingerId = 0;
  Vec2 Position;
  Vec2 DeltaPosition;  // movement since the previous frame
  TouchPhase Phase = TouchPhase::Began;
  int TapCount = 1;  // 2 for the second of two quick taps at one spot, and so on
};

// A wheel notch (or a fraction on touch pads): Amount > 0 when turned away from the
// player, which zooms in. Position is the pointer's.
struct WheelStep {
  Vec2 Position;
  float Amount = 0;
};

// A step of a right or middle button drag: desktop panning.
struct PanStep {
  Vec2 Position;
  Vec2 Delta;
  bool Began = false;
  bool Ended = false;
};

// The mouse's left button is this finger; touches have ids from 1 on.
inline constexpr int MouseFinger = 0;

// A key pressed this frame, named as SDL names keys ("Escape", "Return", "Space", "A"),
// with the modifiers held. A key held down repeats: those presses come with Repeat.
struct KeyPress {
  std::string Name;
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
  bool Repeat = false;
  bool IsBack() const { return !Repeat && (Name == "Escape" || Name == "AC Back"); }

  // "Shift+Tab", "Alt+Return", "Ctrl+Shift+Z": modifiers before the last '+'-joined
  // name; "+" and "Keypad +" stay names.
  static KeyPress Parse(std::string_view text) {
    KeyPress key;
    for (;;) {
      auto take = [&](std::string_view prefix, bool& flag) {
        if (text.size() <= prefix.size() || text.substr(0, prefix.size()) != prefix) return false;
        flag = true;
        text.remove_prefix(prefix.size());
        return true;
      };
      if (!take("Shift+", key.Shift) && !take("Alt+", key.Alt) && !take("Ctrl+", key.Ctrl)) break;
    }
    key.Name = std::string(text);
    return key;
  }
};

// What the player did, frame by frame. Touches (the mouse's left button is one
// finger, two fingers pinch) in the order they began; the desktop extras as
// separate lists that hold only this frame's events.
class Input {
 public:
  virtual ~Input() = default;
  virtual int TouchCount() const = 0;
  virtual Touch GetTouch(int index) const = 0;
  virtual std::span<const WheelStep> Wheel() const = 0;
  virtual std::span<const PanStep> Pans() const = 0;
  virtual std::span<const KeyPress> Keys() const = 0;
  // Where the mouse is over the window, buttons up or down; none without a mouse.
  virtual std::optional<Vec2> Pointer() const { return std::nullopt; }
  // Absolute paths of the files dropped on the window this frame.
  virtual std::span<const std::string> DroppedFiles() const = 0;
  // The text typed this frame (UTF-8, as the keyboard layout composes it); the keys of
  // it come in Keys() as well.
  virtual std::string_view TypedText() const { return {}; }
};

// The Input the frame loop fills: raw pointer events in, per-frame touches out.
// Call NextFrame(time) once at the start of a frame, then feed that frame's events.
class InputState final : public Input {
 public:
  // Two taps count as a double tap within this many seconds and pixels.
  static constexpr double TapInterval = 0.5;
  static constexpr float TapDistance = 40;

  int TouchCount() const override { return static_cast<int>(touches.size()); }
  Touch GetTouch(int index) const override { return touches.at(index).Info; }
  std::span<const WheelStep> Wheel() const override { return wheel; }
  std::span<const PanStep> Pans() const override { return pans; }
  std::span<const KeyPress> Keys() const override { return keys; }
  std::optional<Vec2> Pointer() const override { return pointer; }
  std::span<const std::string> DroppedFiles() const override { return dropped; }
  std::string_view TypedText() const override { return typed; }

  // Ends the previous frame: ended touches go, the rest become stationary with
  // no movement, and the desktop events are cleared.
  void NextFrame(double time) {
    now = time;
    std::erase_if(touches, [](const Entry& e) {
      return e.Info.Phase == TouchPhase::Ended || e.Info.Phase == TouchPhase::Cancelled;
    });
    for (auto& e : touches) {
      e.Info.DeltaPosition = {};
      if (e.endPending) {
        e.Info.Phase = TouchPhase::Ended;
        Finish(e);
      } else {
        e.Info.Phase = TouchPhase::Stationary;
      }
    }
    wheel.clear();
    pans.clear();
    keys.clear();
    dropped.clear();
    typed.clear();
  }

  void PointerDown(int fingerId, Vec2 position) {
    if (Find(fingerId)) PointerUp(fingerId, position);
    if (!multiTouch && !touches.empty()) return;
    Entry e;
    e.Info.FingerId = fingerId;
    e.Info.Position = position;
    e.Info.Phase = TouchPhase::Began;
    e.start = position;
    bool repeat =
        now - lastTapTime <= TapInterval && Distance(position, lastTapPosition) <= TapDistance;
    e.Info.TapCount = repeat ? lastTapCount + 1 : 1;
    touches.push_back(e);
  }

  void PointerMove(int fingerId, Vec2 position) {
    auto* e = Find(fingerId);
    if (!e || e->Info.Phase == TouchPhase::Ended || e->endPending) return;
    Vec2 delta{position.X - e->Info.Position.X, position.Y - e->Info.Position.Y};
    if (delta.X == 0 && delta.Y == 0) return;
    e->Info.DeltaPosition.X += delta.X;
    e->Info.DeltaPosition.Y += delta.Y;
    e->Info.Position = position;
    if (Distance(position, e->start) > TapDistance) e->moved = true;
    // A touch that began this frame shows Began once before it moves.
    if (e->Info.Phase != TouchPhase::Began) e->Info.Phase = TouchPhase::Moved;
  }

  void PointerUp(int fingerId, Vec2 position) {
    PointerMove(fingerId, position);
    auto* e = Find(fingerId);
    if (!e || e->Info.Phase == TouchPhase::Ended) return;
    // Up in the frame of the down: the frame still shows Began, the next one Ended.
    if (e->Info.Phase == TouchPhase::Began) {
      e->endPending = true;
      return;
    }
    e->Info.Phase = TouchPhase::Ended;
    Finish(*e);
  }

  // The window lost the pointer (focus lost, a system gesture): no touch is a tap.
  void CancelAll() {
    for (auto& e : touches) e.Info.Phase = TouchPhase::Cancelled;
    lastTapTime = -1e9;
  }

  void AddWheel(WheelStep step) { wheel.push_back(step); }
  void AddPan(PanStep step) { pans.push_back(step); }
  void AddKey(std::string name) { keys.push_back({std::move(name)}); }
  void AddKey(KeyPress key) { keys.push_back(std::move(key)); }
  void SetPointer(std::optional<Vec2> position) { pointer = position; }
  void AddDroppedFile(std::string path) { dropped.push_back(std::move(path)); }
  void AddText(std::string_view text) { typed += text; }

  void SetMultiTouch(bool enabled) { multiTouch = enabled; }
  bool IsDown(int fingerId) const {
    return std::any_of(touches.begin(), touches.end(), [&](const Entry& e) {
      return e.Info.FingerId == fingerId && e.Info.Phase != TouchPhase::Ended &&
             e.Info.Phase != TouchPhase::Cancelled && !e.endPending;
    });
  }

 private:
  struct Entry {
    Touch Info;
    Vec2 start;
    bool moved = false;
    bool endPending = false;
  };

  static float Distance(Vec2 a, Vec2 b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

  Entry* Find(int fingerId) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Entry& e) {
      return e.Info.FingerId == fingerId && e.Info.Phase != TouchPhase::Ended &&
             e.Info.Phase != TouchPhase::Cancelled;
    });
    return it == touches.end() ? nullptr : &*it;
  }

  // A touch that ends where it began is a tap; the next one nearby soon after counts on.
  void Finish(const Entry& e) {
    if (e.moved) {
      lastTapTime = -1e9;
      return;
    }
    lastTapTime = now;
    lastTapPosition = e.Info.Position;
    lastTapCount = e.Info.TapCount;
  }

  std::vector<Entry> touches;
  std::vector<WheelStep> wheel;
  std::vector<PanStep> pans;
  std::vector<KeyPress> keys;
  std::optional<Vec2> pointer;
  std::vector<std::string> dropped;
  std::string typed;
  double now = 0;
  double lastTapTime = -1e9;
  Vec2 lastTapPosition;
  int lastTapCount = 0;
  bool multiTouch = true;
};

}  // namespace tinfold::platform
