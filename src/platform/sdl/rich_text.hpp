#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.hpp"

namespace tinfold::platform::sdl {

// A stretch of text in one style. Colour and size are unset where the text's own
// style applies.
struct TextRun {
  std::string Text;
  bool Bold = false;
  bool Italic = false;
  std::optional<Color> RunColor;
  std::optional<float> Size;
  bool operator==(const TextRun&) const = default;
};

// Splits a rich text into runs: <b>, <i>, <color=#rrggbb[aa]|NAME>, <size=N> and their
// closing tags nest; a tag that is not one of these (or is malformed) stays as text,
// and so does a closing tag without its opening one.
std::vector<TextRun> ParseRichText(std::string_view text);

// "#rrggbb", "#rrggbbaa" or a colour name ("red", "grey", "lightblue", …).
std::optional<Color> ParseColor(std::string_view value);

}  // namespace tinfold::platform::sdl
