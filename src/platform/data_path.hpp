#pragma once

#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace tinfold::platform {

// Checks a path relative to the persistent data folder and gives its canonical
// form: parts joined by single '/', no leading or trailing '/'. Absolute paths,
// ".." and "." parts, backslashes and NUL bytes are rejected, so no path can
// leave the data folder. The empty path names the data folder itself and is
// accepted only where `allowRoot` (listing it, for instance, but never deleting it).
inline Result<std::string> NormalizeDataPath(std::string_view path, bool allowRoot = false) {
  if (!path.empty() && path.front() == '/') {
    return Fail("absolute path not allowed: " + std::string(path));
  }
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) {
    return Fail("path with a NUL byte or backslash not allowed");
  }
  std::string canonical;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    auto part = path.substr(start, end - start);
    if (part == ".." || part == ".") {
      return Fail("path with '" + std::string(part) + "' not allowed: " + std::string(path));
    }
    if (!part.empty()) {
      if (!canonical.empty()) canonical += '/';
      canonical += part;
    }
    start = end + 1;
  }
  if (canonical.empty() && !allowRoot) return Fail("empty path");
  return canonical;
}

}  // namespace tinfold::platform
