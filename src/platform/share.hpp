#pragma once

#include <functional>
#include <string>

#include "platform/result.hpp"

namespace tinfold::platform {

// Hands a file that the game wrote into its data folder to the system: on a phone the
// share sheet, on the desktop the program that opens such files. Paths are relative to
// the data folder, as FileSystem takes them.
class ShareTarget {
 public:
  virtual ~ShareTarget() = default;

  // Where the player finds the file, in words fit to show (an absolute path on desktop).
  virtual std::string LocationOf(const std::string& dataPath) const = 0;
  // Opens the file with the system's handler; `done` runs on the main thread, with an
  // error when there is no handler or it failed.
  virtual void Open(const std::string& dataPath, std::function<void(Result<void>)> done) = 0;
  // Keeps a copy of the file where the player keeps pictures, named after `name` and the
  // day, never replacing a file there; `done` runs on the main thread with where the
  // copy is (in words fit to show) or an error. A target without such a folder has none.
  virtual void SaveCopy(const std::string& dataPath, const std::string& name,
                        std::function<void(Result<std::string>)> done) {
    (void)dataPath;
    (void)name;
    done(Fail("no pictures folder"));
  }
};

}  // namespace tinfold::platform
