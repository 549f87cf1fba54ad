#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "finished/replay_order.hpp"
#include "finished/view_data.hpp"
#include "platform/file_system.hpp"
#include "platform/result.hpp"
#include "platform/task.hpp"
#include "platform/tasks.hpp"
#include "records/game_records.hpp"

namespace tinfold::finished {

// Loads the view record of a finished picture: a catalogue picture from its record in
// the container "gamedata.bytes", an imported one from "import/<name>.bytes". Only the
// table and the one record are read. The tasks resume on the main thread; a failure
// (missing file, short record, bad block, a name past the table) is logged here and
// handed on, and the screen then stays as its start left it. The tasks hold only the
// file system and the task runner, which live as long as the process.
class ViewLoader {
 public:
  static constexpr const char* ContainerFile = "gamedata.bytes";
  static constexpr const char* ImportFolder = "import";

  ViewLoader(platform::FileSystem& files, platform::TaskRunner& runner)
      : files(files), runner(runner) {}

  // The record position of a catalogue picture: its place in the enumeration order of
  // the catalogue's pictures, or the place just after the last key when it is absent
  // (which the offset table then refuses).
  static std::size_t CataloguePosition(const content::GameData& data, const std::string& name);
  static std::string ImportPath(const std::string& pictureName);

  // The catalogue picture at `position` (CataloguePosition); `pictureName` names it in the log.
  platform::Task<Result<ViewData>> LoadDataAsync(std::size_t position, std::string pictureName);
  platform::Task<Result<ViewData>> LoadImportAsync(std::string pictureName);
  // The import loader for names with the import prefix, the catalogue loader otherwise.
  platform::Task<Result<ViewData>> LoadAsync(const content::GameData& data,
                                             const std::string& pictureName);
  // The painting order of a finished picture from "history/<name>.bytes", decoded and
  // laid out on a worker; a missing or unfit history gives the order colour by colour.
  platform::Task<std::shared_ptr<const ReplayOrder>> LoadOrderAsync(std::string pictureName,
                                                                    ViewData view);

 private:
  platform::Task<Result<ViewData>> Decode(Result<platform::Bytes> bytes);

  platform::FileSystem& files;
  platform::TaskRunner& runner;
};

}  // namespace tinfold::finished
