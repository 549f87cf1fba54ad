#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/task.hpp"

namespace tinfold::platform {

// What the system's photo chooser answered.
struct PhotoChoice {
  enum class Kind {
    Chosen,     // Path holds the absolute path of the chosen file
    Nothing,    // the player closed the chooser without choosing
    NoChooser,  // the system has no chooser: the game offers its own list
  };
  Kind Answer = Kind::Nothing;
  std::string Path{};
};

// Lets the player choose a photo outside the data folder.
class PhotoPicker {
 public:
  virtual ~PhotoPicker() = default;

  // Shows the system's chooser for images; `done` runs once, on the main thread.
  virtual void PickPhoto(std::function<void(PhotoChoice)> done) = 0;
  // The same, awaited by a flow.
  CallbackAwaiter<PhotoChoice> PickPhoto() {
    return FromCallback<PhotoChoice>([this](auto done) { PickPhoto(done); });
  }
  // Absolute paths of the image files the game's own list offers when there is no
  // chooser (the pictures folder, then the home folder), sorted by name per folder.
  virtual std::vector<std::string> PhotoFiles() const = 0;
  // Whether `path` is a regular file this process can read (a chooser's answer, a file
  // dropped on the window, a path from the command line).
  virtual bool IsReadableFile(const std::string& path) const = 0;
};

}  // namespace tinfold::platform
