#pragma once

#include <string_view>

#include "platform/result.hpp"

namespace tinfold::platform {

// Whether an address from the settings may go to the desktop's handler: only an
// http or https address with a host, with no space or control character in it. Any
// other scheme would open local files or programs, and a word starting with '-' would
// reach the handler as an option.
Result<void> CheckWebAddress(std::string_view url);

}  // namespace tinfold::platform
