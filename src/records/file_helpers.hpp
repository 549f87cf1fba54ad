#pragma once

#include <functional>
#include <string>

#include "platform/file_system.hpp"
#include "platform/web_client.hpp"

namespace tinfold::content {

// Whole-file reads and writes for every file of the game, with the outcome delivered to
// callbacks on the main thread. `completed` (when given) runs last, once the success or
// error step has returned: it is how a caller waits for the operation.
class FileHelpers {
 public:
  using OnBytes = std::function<void(platform::Bytes)>;
  using OnError = std::function<void()>;
  using OnDone = std::function<void()>;

  // `packagedUrl`: the address of the packaged files' folder, ending in '/'.
  FileHelpers(platform::FileSystem& files, platform::WebClient& web, std::string packagedUrl)
      : files(files), web(web), packagedUrl(std::move(packagedUrl)) {}

  // A packaged file, through a web request: connection and protocol errors call onError.
  void StreamingAssetsAsync(const std::string& path, OnBytes onSuccess, OnError onError = {},
                            OnDone completed = {});
  // A file of the persistent data folder. Any failure, a missing file or an exception
  // thrown by onSuccess itself, calls onError instead.
  void PersistentReadAsync(const std::string& path, OnBytes onSuccess, OnError onError = {},
                           OnDone completed = {});
  // Creates or replaces a file of the persistent data folder.
  void PersistentWriteAsync(const std::string& path, platform::Bytes bytes, OnError onError = {},
                            OnDone completed = {});
  // Like PersistentReadAsync for a path outside the data folder (a photo the player chose).
  void ReadAsync(const std::string& absolutePath, OnBytes onSuccess, OnError onError = {},
                 OnDone completed = {});

  platform::FileSystem& Files() { return files; }

 private:
  platform::FileSystem& files;
  platform::WebClient& web;
  std::string packagedUrl;
};

}  // namespace tinfold::content
