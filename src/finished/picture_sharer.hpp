#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "finished/replay_order.hpp"
#include "finished/shape_masks.hpp"
#include "finished/view_data.hpp"
#include "picture/color.hpp"
#include "platform/file_system.hpp"
#include "platform/result.hpp"
#include "platform/share.hpp"
#include "platform/task.hpp"
#include "platform/tasks.hpp"

namespace tinfold::finished {

// What a share shows: the picture with its current colours and shape.
struct ShareRequest {
  std::string Name;  // the picture's name: the kept copy is named after it
  ViewData View;
  std::vector<picture::PaletteColor> Colors;
  ShapeKind Shape = ShapeKind::Square;
};

struct ShareOutcome {
  std::string Location;  // where the file is, as the player is told
  std::string Folder;    // the folder that holds it, for the notice's Open-folder action
  bool Opened = false;   // the system's handler took it (sheets only: a picture waits)
  std::string Message;   // the line shown to the player
};

// The sharing half of the native service: renders the picture, encodes it as PNG, writes
// "shared/screenshot.png" (replacing the previous one atomically) and keeps a copy where
// the player keeps pictures (the place named to the player when there is one). No other
// program opens over the game: the notice offers the folder instead (OpenFolder). A
// printed sheet is opened as well, since printing is what it is for. Rendering and
// encoding run on a worker from copies; the write is the file system's; `done` runs on
// the main thread. A failed render or write is an error; a copy that could not be made
// still leaves the file and says where it is.
class PictureSharer {
 public:
  static constexpr const char* SharedFolder = "shared";
  static constexpr const char* SharedFile = "shared/screenshot.png";
  static constexpr const char* TimelapseFile = "shared/timelapse.gif";
  static constexpr const char* SheetFile = "shared/sheet.pdf";

  // `target` may be null: the file is then written and the player is told where it is.
  PictureSharer(platform::FileSystem& files, platform::TaskRunner& runner,
                platform::ShareTarget* target)
      : files(files), runner(runner), target(target) {}

  void ShareAsync(ShareRequest request, std::function<void(Result<ShareOutcome>)> done);
  // The time-lapse of the picture `name` as an animated GIF, "shared/timelapse.gif": made
  // and encoded on a worker, then written, copied and opened as the picture is.
  void ShareTimelapseAsync(std::string name, ViewData view,
                           std::shared_ptr<const ReplayOrder> order,
                           std::function<void(Result<ShareOutcome>)> done);

  // The printable sheet of the picture `name`, "shared/sheet.pdf": `make` writes the PDF
  // on a worker (the sheet's library stays out of this one), then it is written, copied
  // and opened as the picture is. The task holds what it uses, not the sharer.
  platform::Task<Result<ShareOutcome>> ShareSheet(std::string name,
                                                  std::function<Result<platform::Bytes>()> make);

  // The notice's action: the folder of a share's file in the system's file manager;
  // `done` gets the line to show when that failed.
  void OpenFolder(const ShareOutcome& outcome, std::function<void(std::string)> failed);

  static constexpr const char* OpenFolderLabel = "Open folder";
  static constexpr const char* NoFileManagerMessage = "No program to show folders was found";
  static std::string SavedMessage(const std::string& location);
  static std::string NotOpenedMessage(const std::string& location);

 private:
  platform::FileSystem& files;
  platform::TaskRunner& runner;
  platform::ShareTarget* target;
};

}  // namespace tinfold::finished
