#include "platform/desktop/web_address.hpp"

#include <cctype>
#include <string>

#include "platform/log.hpp"

namespace tinfold::platform {

Result<void> CheckWebAddress(std::string_view url) {
  auto refuse = [&](const char* why) { return Fail("the address " + RedactUrl(url) + " " + why); };
  for (char c : url) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return refuse("holds a space or a control character");
  }
  auto colon = url.find("://");
  if (colon == std::string_view::npos) return refuse("is not an http or https address");
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return refuse("is not an http or https address");
  auto host = url.substr(colon + 3);
  if (host.empty() || host.front() == '/' || host.front() == '?' || host.front() == '#') {
    return refuse("has no host");
  }
  return {};
}

}  // namespace tinfold::platform
