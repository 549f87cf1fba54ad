#pragma once

#include <string>
#include <string_view>

namespace tinfold::platform {

// A file:// address for an absolute path, with the characters that are not
// allowed in a path percent-encoded ("/a b" -> "file:///a%20b").
inline std::string FileUrl(std::string_view absolutePath) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char c : absolutePath) {
    auto u = static_cast<unsigned char>(c);
    bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                 std::string_view("/-._~!$&'()*+,;=:@").find(c) != std::string_view::npos;
    if (plain) {
      url += c;
    } else {
      url += '%';
      url += hex[u >> 4];
      url += hex[u & 15];
    }
  }
  return url;
}

// Where the game keeps its files, resolved once at start-up.
struct Folders {
  // The private writable persistent data folder, absolute, without a trailing '/'.
  std::string Data{};
  // The read-only folder of packaged files (the "assets" folder), absolute, without a trailing '/'.
  std::string Packaged{};
  // What the game rebuilds from the packaged files (the thumbnails, the catalogue's copy),
  // and the window's state; both are the data folder itself when one folder holds all.
  std::string Cache{};
  std::string State{};

  // The packaged folder as an address for WebClient, ending in '/':
  // PackagedUrl() + "gamedata.json" reads a packaged file.
  std::string PackagedUrl() const { return FileUrl(Packaged) + "/"; }
};

}  // namespace tinfold::platform
