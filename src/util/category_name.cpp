/*
 * Turns a category key into a display label by trimming its outer marks and lowering all-capital
 * words.
 */
#include "util/category_name.hpp"

#include <cctype>

namespace tinfold::content {

std::string CategoryName(const std::string& key) {
  auto plain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  std::size_t first = 0, last = key.size();
  while (first < last && !plain(key[first])) ++first;
  while (last > first && !plain(key[last - 1])) --last;
  std::string label = key.substr(first, last - first);
  // A key of marks alone is returned unchanged.
  if (label.empty()) return key;
  for (std::size_t i = 0; i < label.size();) {
    std::size_t end = i;
    bool hasLower = false;
    while (end < label.size() && plain(label[end])) {
      hasLower = hasLower || std::islower(static_cast<unsigned char>(label[end]));
      ++end;
    }
    // One lower-case letter keeps a word as written: "SEA_LIFE" becomes "Sea_Life", "eBook" stays.
    for (std::size_t k = i + 1; k < end && !hasLower; ++k) {
      label[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(label[k])));
    }
    // Steps over a mark, where the empty word would otherwise stall the loop.
    i = end == i ? i + 1 : end;
  }
  return label;
}

}  // namespace tinfold::content
