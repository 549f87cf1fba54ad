#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/component.hpp"
#include "ui/event.hpp"
#include "ui/pointer_events.hpp"

namespace tinfold::ui {

class Text;

// A one-line field for typed text. A click on its object focuses it (Focus, from the
// object's button); while focused it takes the typed text and Backspace, and Return,
// Escape or a press elsewhere end the typing. Label shows the text with a caret, or Placeholder
// when empty.
class TextField : public Component, public SceneInputHandler {
 public:
  Text* Label = nullptr;
  std::string Placeholder;
  std::size_t MaxLength = 40;  // bytes
  // The text changed (typed, erased or cleared).
  Event<const std::string&> OnValueChanged;

  const std::string& Value() const { return value; }
  void SetValue(std::string text);
  bool Focused() const { return focused; }
  void Focus(bool on);

  // Back (Escape) while typing ends the typing and nothing else.
  bool OnBack() override;
  bool OnKey(const platform::KeyPress& key) override;
  bool OnText(std::string_view typed) override;

 protected:
  void Start() override { Show(); }
  void Update(double dt) override;
  void OnDisable() override;

 private:
  void Show();

  std::string value;
  bool focused = false;
  double blink = 0;
};

}  // namespace tinfold::ui
