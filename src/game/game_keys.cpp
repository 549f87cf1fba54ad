#include "game/game_keys.hpp"

#include <array>
#include <string>
#include <string_view>

namespace tinfold::game {

using platform::Vec2;

namespace {

struct Named {
  std::string_view Name;
  GameKey Key;
};

// Key names as SDL gives them; letters come in upper case.
constexpr std::array<Named, 17> Keys{{
    {"Left", GameKey::PanLeft},
    {"A", GameKey::PanLeft},
    {"Right", GameKey::PanRight},
    {"D", GameKey::PanRight},
    {"Up", GameKey::PanUp},
    {"W", GameKey::PanUp},
    {"Down", GameKey::PanDown},
    {"S", GameKey::PanDown},
    // "+" sits on the "=" key of many layouts.
    {"+", GameKey::ZoomIn},
    {"=", GameKey::ZoomIn},
    {"Keypad +", GameKey::ZoomIn},
    {"-", GameKey::ZoomOut},
    {"Keypad -", GameKey::ZoomOut},
    {"Tab", GameKey::NextColor},
    {"H", GameKey::Hint},
    {"B", GameKey::Bomb},
    {"F", GameKey::Bucket},
}};

bool Repeats(GameKey key) {
  switch (key) {
    case GameKey::PanLeft:
    case GameKey::PanRight:
    case GameKey::PanUp:
    case GameKey::PanDown:
    case GameKey::ZoomIn:
    case GameKey::ZoomOut:
      return true;
    default:
      return false;
  }
}

}  // namespace

KeyBinding GameKeys::Bind(const platform::KeyPress& key) {
  // The one shortcut of the desktop that is the game's; others (Ctrl+W, Alt+F4) are not.
  if (key.Ctrl && !key.Alt && !key.Shift && (key.Name == "Z" || key.Name == "z")) {
    return {GameKey::Undo};
  }
  if (key.Ctrl || key.Alt) return {};
  std::string upper = key.Name;
  if (upper.size() == 1 && upper[0] >= 'a' && upper[0] <= 'z')
    upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
  std::string_view name = upper;
  if (name.starts_with("Keypad ")) {
    const auto rest = name.substr(7);
    if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') name = rest;
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    if (key.Shift) return {};
    return {GameKey::Digit, name[0] - '0'};
  }
  for (const auto& entry : Keys) {
    if (entry.Name != name) continue;
    if (entry.Key == GameKey::NextColor && key.Shift) return {GameKey::PreviousColor};
    // Shift+= is how "+" is typed there; other shifted letters are no commands.
    if (key.Shift && entry.Key != GameKey::ZoomIn) return {};
    return {entry.Key};
  }
  return {};
}

void GameKeys::Update(std::span<const platform::KeyPress> keys, std::optional<Vec2> pointer,
                      const ColorChoice& colors, double dt) {
  sinceDigit += dt;
  // No picture being played: keys wait.
  if (!colors.Open) return;
  for (const auto& key : keys) {
    const KeyBinding binding = Bind(key);
    if (key.Repeat && !Repeats(binding.Key)) continue;
    // Moving the view waits for a zoom animation to end; a second digit typed while the
    // first one's jump plays must not.
    if (Repeats(binding.Key) && paintView.CurrentPhase() != PaintViewState::Phase::None) continue;
    switch (binding.Key) {
      case GameKey::PanLeft:
        Pan(1, 0);
        break;
      case GameKey::PanRight:
        Pan(-1, 0);
        break;
      case GameKey::PanUp:
        Pan(0, -1);
        break;
      case GameKey::PanDown:
        Pan(0, 1);
        break;
      case GameKey::ZoomIn:
        Zoom(ZoomStep, pointer);
        break;
      case GameKey::ZoomOut:
        Zoom(1.0f / ZoomStep, pointer);
        break;
      case GameKey::Digit:
        Digit(binding.Digit, colors);
        break;
      case GameKey::NextColor:
        Step(1, colors);
        break;
      case GameKey::PreviousColor:
        Step(-1, colors);
        break;
      case GameKey::Hint:
        if (Actions.Hint) Actions.Hint();
        break;
      case GameKey::Bomb:
        if (Actions.ToggleBomb) Actions.ToggleBomb();
        break;
      case GameKey::Bucket:
        if (Actions.ToggleBucket) Actions.ToggleBucket();
        break;
      case GameKey::Undo:
        if (Actions.Undo) Actions.Undo();
        break;
      case GameKey::None:
        break;
    }
  }
}

void GameKeys::Pan(float x, float y) {
  // The keys move the view over the picture: Left shows what lies left, so the
  // picture glides right. Velocities are layout units per second, y up.
  auto& viewport = paintView.Viewport();
  const Vec2 view = viewport.ViewSize();
  const Vec2 v = viewport.Velocity();
  viewport.SetVelocity(
      Vec2{x != 0 ? x * PanSpeed * view.X : v.X, y != 0 ? y * PanSpeed * view.Y : v.Y});
}

void GameKeys::Zoom(float factor, std::optional<Vec2> pointer) {
  auto& viewport = paintView.Viewport();
  viewport.StopMovement();
  std::optional<Vec2> about;
  if (pointer && viewport.ViewRect().Contains(*pointer)) {
    about = viewport.ScreenPointToPosition(*pointer);
    if (about && !viewport.InsidePicture(*about)) about.reset();
  }
  if (!about) about = viewport.ScreenPointToPosition(viewport.ScreenCenter());
  if (about) viewport.SetPivotAt(*about);
  paintView.Scale(viewport.Scale() * factor);
}

void GameKeys::Digit(int digit, const ColorChoice& colors) {
  const int longer = typed * 10 + digit;
  if (typed > 0 && sinceDigit <= TypingSeconds && longer <= colors.PaletteCount) {
    typed = longer;
  } else if (digit == 0) {
    typed = 0;
    paintView.FitAnimation();
    return;
  } else {
    typed = digit <= colors.PaletteCount ? digit : 0;
  }
  sinceDigit = 0;
  if (typed > 0) Select(typed - 1, colors);
}

void GameKeys::Step(int direction, const ColorChoice& colors) {
  if (!colors.Open || colors.Open->empty()) return;
  const auto& open = *colors.Open;
  int next;
  if (direction > 0) {
    auto it = open.upper_bound(colors.Shown);
    next = it == open.end() ? *open.begin() : *it;
  } else {
    auto it = open.lower_bound(colors.Shown);
    next = it == open.begin() ? *open.rbegin() : *std::prev(it);
  }
  typed = 0;
  Select(next, colors);
}

void GameKeys::Select(int colorIx, const ColorChoice& colors) {
  // As the colour's button: a done colour has none.
  if (!colors.Open || !colors.Open->contains(colorIx)) return;
  if (Actions.SelectColor) Actions.SelectColor(colorIx);
}

}  // namespace tinfold::game
