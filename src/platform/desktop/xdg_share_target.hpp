#pragma once

#include <string>

#include "platform/share.hpp"
#include "platform/tasks.hpp"

namespace tinfold::platform {

// The desktop's share: the file is opened with the desktop's handler for its type
// (xdg-open). The program runs with the path as its one argument, never through a
// shell, so no file name can become a command; the path is absolute, so it can never
// be taken for an option either.
class XdgShareTarget final : public ShareTarget {
 public:
  // How long Open waits for the handler's verdict before taking a still running one
  // as success (some handlers stay until their window closes).
  static constexpr int VerdictMilliseconds = 3000;

  // `dataFolder`: the persistent data folder (made absolute here). `program` is found
  // on PATH.
  XdgShareTarget(std::string dataFolder, TaskRunner& runner, std::string program = "xdg-open");

  std::string LocationOf(const std::string& dataPath) const override;
  void Open(const std::string& dataPath, std::function<void(Result<void>)> done) override;

 private:
  std::string dataFolder;
  TaskRunner& runner;
  std::string program;
};

}  // namespace tinfold::platform
