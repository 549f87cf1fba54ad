#pragma once

#include <functional>
#include <string>

#include "platform/result.hpp"
#include "platform/task.hpp"

namespace tinfold::platform {

// A copy of a shared file kept where the player keeps pictures.
struct SavedCopy {
  std::string Shown;   // where it is, in words fit to show
  std::string Folder;  // the folder that holds it, absolute
};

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
  // day, never replacing a file there; `done` runs on the main thread with the copy or an
  // error. A target without such a folder has none.
  virtual void SaveCopy(const std::string& dataPath, const std::string& name,
                        std::function<void(Result<SavedCopy>)> done) {
    (void)dataPath;
    (void)name;
    done(Fail("no pictures folder"));
  }
  // Shows `folder` (absolute, as SavedCopy::Folder or the folder of LocationOf gives it)
  // in the system's file manager; `done` runs on the main thread.
  virtual void OpenFolder(const std::string& folder, std::function<void(Result<void>)> done) {
    (void)folder;
    done(Fail("no file manager"));
  }

  // The same two calls, awaited by flows (platform/task.hpp).
  CallbackAwaiter<Result<void>> Open(std::string dataPath) {
    return FromCallback<Result<void>>(
        [this, dataPath = std::move(dataPath)](auto done) { Open(dataPath, done); });
  }
  CallbackAwaiter<Result<SavedCopy>> SaveCopy(std::string dataPath, std::string name) {
    return FromCallback<Result<SavedCopy>>(
        [this, dataPath = std::move(dataPath), name = std::move(name)](auto done) {
          SaveCopy(dataPath, name, done);
        });
  }
};

}  // namespace tinfold::platform
