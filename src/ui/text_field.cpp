#include "ui/text_field.hpp"

#include <cmath>

#include "ui/scene_object.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/text.hpp"

namespace tinfold::ui {

namespace {

// The bytes of the last whole UTF-8 character of `text`.
std::size_t LastCharacter(std::string_view text) {
  std::size_t n = 1;
  while (n < text.size() && (static_cast<unsigned char>(text[text.size() - n]) & 0xC0) == 0x80) {
    ++n;
  }
  return std::min(n, text.size());
}

}  // namespace

void TextField::SetValue(std::string text) {
  if (text == value) return;
  value = std::move(text);
  Show();
  OnValueChanged.Invoke(value);
}

void TextField::Focus(bool on) {
  if (focused == on) return;
  focused = on;
  blink = 0;
  Show();
}

bool TextField::OnKey(const platform::KeyPress& key) {
  if (!focused || key.Ctrl || key.Alt) return false;
  if (key.Name == "Backspace") {
    if (!value.empty()) SetValue(value.substr(0, value.size() - LastCharacter(value)));
    return true;
  }
  if (key.Name == "Return" || key.Name == "Keypad Enter" || key.Name == "Escape") {
    Focus(false);
    return true;
  }
  // The keys that type text arrive as text too; they are spent here, not on the screen.
  return key.Name.size() == 1 || key.Name == "Space";
}

bool TextField::OnText(std::string_view typed) {
  if (!focused) return false;
  std::string next = value;
  for (char c : typed) {
    // Markup of the label's text is not the player's to type.
    if (c == '<' || c == '>' || static_cast<unsigned char>(c) < 0x20) continue;
    next += c;
  }
  while (next.size() > MaxLength) next.resize(next.size() - LastCharacter(next));
  SetValue(std::move(next));
  return true;
}

bool TextField::OnBack() {
  if (!focused) return false;
  Focus(false);
  return true;
}

void TextField::Update(double dt) {
  if (!focused) return;
  // A press anywhere else ends the typing, as on every other field the player knows.
  if (const platform::Input* input = GetStage() ? GetStage()->GetInput() : nullptr) {
    const auto area = Owner().Rect().ScreenRect();
    for (int i = 0; i < input->TouchCount(); ++i) {
      const platform::Touch touch = input->GetTouch(i);
      if (touch.Phase == platform::TouchPhase::Began && !area.Contains(touch.Position)) {
        Focus(false);
        return;
      }
    }
  }
  const bool before = std::fmod(blink, 1.0) < 0.5;
  blink += dt;
  if ((std::fmod(blink, 1.0) < 0.5) != before) Show();
}

void TextField::OnDisable() {
  focused = false;
  Show();
}

void TextField::Show() {
  if (!Label) return;
  const bool caret = focused && std::fmod(blink, 1.0) < 0.5;
  if (value.empty() && !focused) {
    Label->TextColor = Skin::MutedText;
    Label->SetText(Placeholder);
    return;
  }
  Label->TextColor = Skin::TextColor;
  // The caret keeps its room when it blinks off, so the text does not shift.
  Label->SetText(value + (caret ? "|" : "<color=#00000000>|</color>"));
}

}  // namespace tinfold::ui
