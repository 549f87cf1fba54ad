#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture/game_view_model.hpp"
#include "picture/paint_data.hpp"
#include "platform/file_system.hpp"

namespace tinfold::picture {

// Loads, saves and deletes "process/<name>.bytes" in the persistent data folder.
// Callbacks run on the main thread, as the file system delivers them; a name that
// is not a picture name is answered at once without touching a file.
class ProgressStore {
 public:
  explicit ProgressStore(platform::FileSystem& files) : files(files) {}

  // Where the bytes of a progress file that does not decode are kept.
  static std::string BrokenCopyPath(const std::string& path) { return path + ".broken"; }

  // `done` gets the marks of cellCount cells: the file's, or all zeros when the
  // file is missing, unreadable or does not decode. A file that does not decode is
  // copied to BrokenCopyPath before `done` runs, since the next save replaces it.
  void Load(const std::string& pictureName, std::size_t cellCount,
            std::function<void(std::vector<std::uint8_t> process)> done);

  // A save is skipped (file, thumbnail and save record) when nothing is painted
  // at the last recount or there are no marks to save.
  static bool ShouldSave(const PaintData* paintData, const GameViewModel& model);

  // Writes the file unless ShouldSave says no; returns whether a write started.
  // `done` (may be empty) runs only for a started write.
  bool Save(const std::string& pictureName, const PaintData* paintData, const GameViewModel& model,
            std::function<void(Result<void>)> done);

  void Delete(const std::string& pictureName, std::function<void(Result<void>)> done);

  // The same calls as awaitables (platform/task.hpp). The awaited Save fails at once
  // when ShouldSave says no.
  platform::CallbackAwaiter<std::vector<std::uint8_t>> Load(std::string pictureName,
                                                            std::size_t cellCount) {
    return platform::FromCallback<std::vector<std::uint8_t>>(
        [this, pictureName = std::move(pictureName), cellCount](auto done) {
          Load(pictureName, cellCount, done);
        });
  }
  platform::CallbackAwaiter<Result<void>> Save(std::string pictureName, const PaintData* paintData,
                                               const GameViewModel& model) {
    return platform::FromCallback<Result<void>>(
        [this, pictureName = std::move(pictureName), paintData, &model](auto done) {
          if (!Save(pictureName, paintData, model, done)) done(Fail("nothing to save"));
        });
  }
  platform::CallbackAwaiter<Result<void>> Delete(std::string pictureName) {
    return platform::FromCallback<Result<void>>(
        [this, pictureName = std::move(pictureName)](auto done) { Delete(pictureName, done); });
  }

 private:
  platform::FileSystem& files;
};

}  // namespace tinfold::picture
