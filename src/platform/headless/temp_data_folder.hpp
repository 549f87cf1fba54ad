#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tinfold::platform {

// A fresh, empty folder under $TMPDIR (else /tmp) for one test or headless run,
// removed with everything in it when the object goes. Header-only for tests.
class TempDataFolder {
 public:
  TempDataFolder() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "tinfold-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path = pattern;
  }
  ~TempDataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  // Absolute, without a trailing '/'.
  const std::string& Path() const { return path; }
  // The absolute path of something inside the folder.
  std::string operator/(const std::string& relative) const { return path + "/" + relative; }

 private:
  std::string path;
};

}  // namespace tinfold::platform
