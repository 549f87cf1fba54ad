#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/folder_locator.hpp"
#include "platform/photo_picker.hpp"
#include "platform/tasks.hpp"

namespace tinfold::platform {

// The player's pictures folder (XDG user dirs), else ~/Pictures; none without a home.
std::optional<std::string> PicturesFolder(const EnvironmentLookup& environment);

// The desktop's file chooser for images: the desktop portal's when the session bus offers
// it, else zenity or kdialog when installed (run without a shell); else NoChooser.
// Without `systemChooser` (headless runs) no program is asked: every pick is NoChooser.
class DesktopPhotoPicker final : public PhotoPicker {
 public:
  explicit DesktopPhotoPicker(TaskRunner& runner,
                              EnvironmentLookup environment = ProcessEnvironment,
                              bool systemChooser = true)
      : runner(runner), environment(std::move(environment)), systemChooser(systemChooser) {}

  void PickPhoto(std::function<void(PhotoChoice)> done) override;
  std::vector<std::string> PhotoFiles() const override;
  bool IsReadableFile(const std::string& path) const override;

  // "file:///a/b%20c.jpg" → "/a/b c.jpg"; empty for anything but a local file address.
  static std::string PathOfFileUri(const std::string& uri);

 private:
  TaskRunner& runner;
  EnvironmentLookup environment;
  bool systemChooser;
};

}  // namespace tinfold::platform
