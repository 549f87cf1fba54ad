#pragma once

#include <span>
#include <string_view>

namespace tinfold::catalogsources {

// One catalogue picture drawn from colour emoji: one glyph, or two side by side for a
// double-width (2 : 1) picture.
struct EmojiPicture {
  std::string_view Name;
  char32_t First = 0;
  char32_t Second = 0;  // 0: a single glyph
  std::string_view Category;
  int Level = 1;  // 1 easy, 2 normal, 3 hard
  bool IsNew = false;
};

// The emoji pictures in catalogue order.
std::span<const EmojiPicture> EmojiPictures();

}  // namespace tinfold::catalogsources
