#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "picture/game_view_model.hpp"
#include "picture/paint_data.hpp"
#include "picture/paint_history.hpp"
#include "platform/file_system.hpp"

namespace tinfold::picture {

// Loads, saves and deletes "process/<name>.bytes" in the persistent data folder, and
// keeps the open picture's painting history, "history/<name>.bytes", beside it: read
// with the progress and written whenever the progress is (the finish writes the progress
// of every cell once more before the progress file goes, so the history is whole).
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
  // The history file is read too, before `done`; StartHistory takes it up. A history
  // that does not decode is copied to BrokenCopyPath as well.
  void Load(const std::string& pictureName, std::size_t cellCount,
            std::function<void(std::vector<std::uint8_t> process)> done);

  // Once the picture has its Process: the history read by Load when it paints exactly
  // the painted cells, else one that starts with them colour by colour (painted before
  // histories were kept, or the file was lost). The tools record into it.
  PaintHistory& StartHistory(const PaintData& paintData);
  PaintHistory& History() { return history; }

  // A save is skipped (file, thumbnail and save record) when nothing is painted
  // at the last recount or there are no marks to save.
  static bool ShouldSave(const PaintData* paintData, const GameViewModel& model);

  // Writes the file, and the history, unless ShouldSave says no; returns whether a
  // write started. `done` (may be empty) runs only for a started write, with the
  // progress file's result (a failed history write is logged). `evenUnpainted` writes
  // marks with nothing painted too (an undo that opened every cell again).
  bool Save(const std::string& pictureName, const PaintData* paintData, const GameViewModel& model,
            std::function<void(Result<void>)> done, bool evenUnpainted = false);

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
    return Saving(std::move(pictureName), paintData, model, false);
  }
  // The same, writing marks with nothing painted too.
  platform::CallbackAwaiter<Result<void>> SaveEvenUnpainted(std::string pictureName,
                                                            const PaintData* paintData,
                                                            const GameViewModel& model) {
    return Saving(std::move(pictureName), paintData, model, true);
  }
  platform::CallbackAwaiter<Result<void>> Delete(std::string pictureName) {
    return platform::FromCallback<Result<void>>(
        [this, pictureName = std::move(pictureName)](auto done) { Delete(pictureName, done); });
  }

 private:
  void SaveHistory(const std::string& pictureName, std::function<void()> done);
  platform::CallbackAwaiter<Result<void>> Saving(std::string pictureName,
                                                 const PaintData* paintData,
                                                 const GameViewModel& model, bool evenUnpainted) {
    return platform::FromCallback<Result<void>>(
        [this, pictureName = std::move(pictureName), paintData, &model, evenUnpainted](auto done) {
          if (!Save(pictureName, paintData, model, done, evenUnpainted)) {
            done(Fail("nothing to save"));
          }
        });
  }

  platform::FileSystem& files;
  std::shared_ptr<Result<PaintHistory>> recorded;  // what the last Load read
  PaintHistory history;
};

}  // namespace tinfold::picture
