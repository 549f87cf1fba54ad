#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "content/game_records.hpp"
#include "finished/replay_order.hpp"
#include "finished/view_data.hpp"
#include "platform/file_system.hpp"
#include "platform/result.hpp"
#include "platform/tasks.hpp"

namespace tinfold::finished {

// Loads the view record of a finished picture: a catalogue picture from its record in
// the container "gamedata.bytes", an imported one from "import/<name>.bytes". Only the
// table and the one record are read. `done` runs on the main thread; a failure (missing
// file, short record, bad block, a name past the table) is logged here and handed on,
// and the screen then stays as its start left it. Callbacks hold only the file system
// and the task runner, which live as long as the process, never the loader itself.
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

  void LoadDataAsync(const content::GameData& data, const std::string& pictureName,
                     std::function<void(Result<ViewData>)> done);
  void LoadImportAsync(const std::string& pictureName, std::function<void(Result<ViewData>)> done);
  // The import loader for names with the import prefix, the catalogue loader otherwise.
  void LoadAsync(const content::GameData& data, const std::string& pictureName,
                 std::function<void(Result<ViewData>)> done);
  // The painting order of a finished picture from "history/<name>.bytes", decoded and
  // laid out on a worker; a missing or unfit history gives the order colour by colour.
  void LoadOrderAsync(const std::string& pictureName, const ViewData& view,
                      std::function<void(std::shared_ptr<const ReplayOrder>)> done);

 private:
  static void Decode(platform::TaskRunner& runner, Result<platform::Bytes> bytes,
                     std::function<void(Result<ViewData>)> done);

  platform::FileSystem& files;
  platform::TaskRunner& runner;
};

}  // namespace tinfold::finished
