#pragma once

#include <string_view>

#include "platform/result.hpp"

namespace tinfold::platform {

// Whether an address from the settings may go to the desktop's handler: only an
// http or https address with a host, with no space or control character in it. Any
// other scheme would open local files or programs, and a word starting with '-' would
// reach the handler as an option.
Result<void> CheckWebAddress(std::string_view url);

// A link from the settings: a web address as CheckWebAddress has it, or a file:// address
// of a file in the packaged folder (`packagedUrl`, ending in '/'), named with letters,
// digits, '-', '_', '.' and '/' only and without "." or ".." steps, so it cannot reach
// outside that folder.
Result<void> CheckLinkAddress(std::string_view url, std::string_view packagedUrl);

}  // namespace tinfold::platform
