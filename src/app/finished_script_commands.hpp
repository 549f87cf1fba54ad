#pragma once

#include <string>
#include <vector>

#include "finished/view/finished_scenes.hpp"
#include "platform/share.hpp"
#include "platform/tasks.hpp"
#include "popups/stage_opener.hpp"
#include "screens/services.hpp"
#include "ui/stage.hpp"

namespace tinfold::app {

class ScriptRunner;

// Script commands of the finished-picture screens:
//   finish-picture NAME [SECONDS]  records NAME finished as the game's last cell does
//                                  (thumbnail in colour, save entry, pending finish,
//                                  progress deleted);
//                                  a lobby on screen is loaded again to show it
//   shape NAME                     taps the shape button NAME on "Shape" (square, circle,
//                                  rounded-square, diamond, heart, star)
//   pick-color RRGGBB              on "Color Picker", taps the hue bar and the square
//                                  where the picker gives that colour
//   expect-share [PATH]            waits for the next share, prints the PNG's size (a
//                                  sheet: "PDF" and its bytes), copies it to PATH when given
// Lives as long as the screens: a share started by the script may end after it.
class FinishedScriptCommands {
 public:
  // `dataFolder`: the persistent data folder, absolute (where "shared/screenshot.png" is).
  FinishedScriptCommands(ui::Stage& stage, popups::StageOpener& opener,
                         const content::ServiceHub& services, finished::FinishedPlatform& platform,
                         std::string dataFolder);

  // Adds the commands. From here on a share goes to the script, not to a desktop
  // program: a scripted run opens no window of another program.
  void AddTo(ScriptRunner& runner);

 private:
  // Takes the shared file as the desktop would, and counts it.
  class ScriptShareTarget final : public platform::ShareTarget {
   public:
    ScriptShareTarget(std::string dataFolder, platform::TaskRunner& tasks)
        : dataFolder(std::move(dataFolder)), tasks(tasks) {}
    std::string LocationOf(const std::string& dataPath) const override;
    void Open(const std::string& dataPath, std::function<void(Result<void>)> done) override;
    // Every share asks for its copy, so that is where it is counted; scripted runs keep
    // no copy.
    void SaveCopy(const std::string& dataPath, const std::string& name,
                  std::function<void(Result<platform::SavedCopy>)> done) override;
    int Count() const { return count; }
    const std::string& LastPath() const { return lastPath; }

   private:
    std::string dataFolder;
    platform::TaskRunner& tasks;
    int count = 0;
    std::string lastPath;
  };

  Result<void> FinishPicture(ScriptRunner& runner, const std::string& name, int seconds);
  Result<void> PressShape(ScriptRunner& runner, const std::string& name);
  Result<void> PickColor(ScriptRunner& runner, const std::string& hex);
  Result<void> ExpectShare(ScriptRunner& runner, const std::string& copyTo);

  ui::Stage& stage;
  popups::StageOpener& opener;
  const content::ServiceHub& services;
  finished::FinishedPlatform& platform;
  std::string dataFolder;
  ScriptShareTarget share;
  int sharesChecked = 0;
};

}  // namespace tinfold::app
