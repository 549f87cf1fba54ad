/*
 * Decides whether a link from the settings may be opened, and says why not when it is refused.
 * CheckLinkAddress sends everything that does not start with "file:" to CheckWebAddress and checks
 * packaged files itself. Refusals quote the address only as RedactUrl returns it.
 */
#include "platform/desktop/web_address.hpp"

#include <algorithm>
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

Result<void> CheckLinkAddress(std::string_view url, std::string_view packagedUrl) {
  if (!url.starts_with("file:")) return CheckWebAddress(url);
  auto refuse = [&](const char* why) { return Fail("the address " + RedactUrl(url) + " " + why); };
  if (packagedUrl.empty() || !packagedUrl.starts_with("file://") || !packagedUrl.ends_with('/') ||
      !url.starts_with(packagedUrl)) {
    return refuse("is not a packaged file");
  }
  const std::string_view rest = url.substr(packagedUrl.size());
  if (rest.empty()) return refuse("names no file");
  for (char c : rest) {
    // '%' is not in the set, so an encoded step such as "%2e%2e" is refused before the steps are
    // compared.
    const bool plain =
        std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '/';
    if (!plain) return refuse("names a packaged file with characters that are not allowed");
  }
  std::size_t start = 0;
  // The bound includes size() so that a trailing slash is seen: "docs/" ends with an empty step
  // and is refused, as is "a//b".
  while (start <= rest.size()) {
    const std::size_t end = std::min(rest.find('/', start), rest.size());
    const std::string_view step = rest.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return refuse("leaves the packaged folder");
    start = end + 1;
  }
  return {};
}

}  // namespace tinfold::platform
