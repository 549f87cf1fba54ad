#pragma once

#include <string>

namespace tinfold::content {

// A category key as the player reads it: the marks around it dropped and a word in
// capitals set in lower case after its first letter ("*NEW*" is "New", "Animals" stays).
std::string CategoryName(const std::string& key);

}  // namespace tinfold::content
