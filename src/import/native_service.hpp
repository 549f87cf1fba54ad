#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/photo_picker.hpp"
#include "platform/task.hpp"
#include "screens/screen_opener.hpp"

namespace tinfold::import {

// The device's own facilities for the import: choosing a photo and how to turn it upright.
// One per process, in the service container; it works on the platform's photo picker.
class NativeService {
 public:
  // Without a picker (tests, a build without one) every pick answers NoChooser.
  explicit NativeService(platform::PhotoPicker* picker) : picker(picker) {}

  // Shows the system's chooser for images; the task ends with its answer, on the main
  // thread.
  platform::Task<platform::PhotoChoice> PickPhoto();
  // Clockwise degrees (0, 90, 180, 270) that show the photo upright, from the EXIF
  // orientation of its bytes (JPEG, or PNG with an eXIf chunk).
  static int OrientationPhoto(std::span<const std::uint8_t> photo);
  // Whether a chosen, dropped or named path is a readable regular file; anything else
  // is dropped as the chooser's empty answer is.
  bool IsPhotoFile(const std::string& path) const;
  // The photos the game's own list offers when the desktop has no chooser.
  std::vector<std::string> PhotoFiles() const;

  // Opens "Import" for a chooser's answer, a dropped file or a named path: a readable
  // file with that file, NoChooser with the game's own list, anything else nothing.
  // Whether it opened (an opener with a screen on its way in opens nothing).
  bool OpenImport(const platform::PhotoChoice& choice, screens::ScreenOpener& opener) const;

 private:
  platform::PhotoPicker* picker;
};

}  // namespace tinfold::import
