#pragma once

#include <functional>
#include <string>

#include "platform/desktop/folder_locator.hpp"
#include "platform/share.hpp"
#include "platform/tasks.hpp"

namespace tinfold::platform {

// The desktop's share: the file is opened with the desktop's handler for its type
// (xdg-open). The program runs with the path as its one argument, never through a
// shell, so no file name can become a command; the path is absolute, so it can never
// be taken for an option either. A copy goes to "Tinfold" in the player's pictures
// folder (XDG user dirs), where a shared picture is looked for and kept.
class XdgShareTarget final : public ShareTarget {
 public:
  static constexpr const char* PicturesSubfolder = "Tinfold";

  // `dataFolder`: the persistent data folder (made absolute here). `program` is found
  // on PATH. `today` gives the local date as YYYY-MM-DD for the copies' names.
  XdgShareTarget(std::string dataFolder, TaskRunner& runner, std::string program = "xdg-open",
                 EnvironmentLookup environment = ProcessEnvironment,
                 std::function<std::string()> today = LocalDate);

  std::string LocationOf(const std::string& dataPath) const override;
  void Open(const std::string& dataPath, std::function<void(Result<void>)> done) override;
  // Pictures/Tinfold/NAME-DATE.png, or NAME-DATE-2.png and on when that is taken; the
  // file is created exclusively, so two shares never write one file. Shown relative to
  // the home folder when it is below it.
  void SaveCopy(const std::string& dataPath, const std::string& name,
                std::function<void(Result<SavedCopy>)> done) override;
  // Only an existing folder named by an absolute path goes to the handler.
  void OpenFolder(const std::string& folder, std::function<void(Result<void>)> done) override;

  static std::string LocalDate();

 private:
  std::string dataFolder;
  TaskRunner& runner;
  std::string program;
  EnvironmentLookup environment;
  std::function<std::string()> today;
};

}  // namespace tinfold::platform
