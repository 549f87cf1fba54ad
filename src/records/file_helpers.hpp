#pragma once

#include <string>

#include "platform/file_system.hpp"
#include "platform/result.hpp"
#include "platform/task.hpp"
#include "platform/web_client.hpp"

namespace tinfold::content {

// Whole-file reads and writes for every file of the game, awaited by flows
// (`auto bytes = co_await files.PersistentReadAsync(path);`). A failure is logged here and
// comes back as the error; the caller decides what it means.
class FileHelpers {
 public:
  // `packagedUrl`: the address of the packaged files' folder, ending in '/'.
  FileHelpers(platform::FileSystem& files, platform::WebClient& web, std::string packagedUrl)
      : files(files), web(web), packagedUrl(std::move(packagedUrl)) {}

  // A packaged file, through a web request: connection and protocol errors fail it.
  platform::Task<Result<platform::Bytes>> StreamingAssetsAsync(std::string path);
  // A file of the persistent data folder; a missing file fails it with ErrorKind::Missing.
  platform::Task<Result<platform::Bytes>> PersistentReadAsync(std::string path);
  // Creates or replaces a file of the persistent data folder.
  platform::Task<Result<void>> PersistentWriteAsync(std::string path, platform::Bytes bytes);
  // Like PersistentReadAsync for a path outside the data folder (a photo the player chose).
  platform::Task<Result<platform::Bytes>> ReadAsync(std::string absolutePath);

  platform::FileSystem& Files() { return files; }

 private:
  platform::FileSystem& files;
  platform::WebClient& web;
  std::string packagedUrl;
};

}  // namespace tinfold::content
