#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picture/game_view_model.hpp"
#include "picture/paint_data.hpp"
#include "picture/paint_history.hpp"
#include "platform/file_system.hpp"
#include "platform/result.hpp"
#include "platform/task.hpp"

namespace tinfold::picture {

// Loads, saves and deletes "process/<name>.bytes" in the persistent data folder, and
// keeps the open picture's painting history, "history/<name>.bytes", beside it: read
// with the progress and written whenever the progress is (the finish writes the progress
// of every cell once more before the progress file goes, so the history is whole).
// The tasks end on the main thread, as the file system delivers; a name that is not a
// picture name is answered at once without touching a file.
class ProgressStore {
 public:
  explicit ProgressStore(platform::FileSystem& files) : files(files) {}

  // Where the bytes of a progress file that does not decode are kept.
  static std::string BrokenCopyPath(const std::string& path) { return path + ".broken"; }

  // The marks of cellCount cells: the file's, or all zeros when the file is missing,
  // unreadable or does not decode. A file that does not decode is kept as BrokenCopyPath
  // before the task ends, since the next save replaces it. The history file is read too,
  // first; StartHistory takes it up. A history that does not decode is kept aside as well.
  // The task holds the file system, never the store, which may go first.
  platform::Task<std::vector<std::uint8_t>> Load(std::string pictureName, std::size_t cellCount);

  // Once the picture has its Process: the history read by Load when it paints exactly
  // the painted cells, else one that starts with them colour by colour (painted before
  // histories were kept, or the file was lost). The tools record into it.
  PaintHistory& StartHistory(const PaintData& paintData);
  PaintHistory& History() { return history; }

  // A save is skipped (file, thumbnail and save record) when nothing is painted
  // at the last recount or there are no marks to save.
  static bool ShouldSave(const PaintData* paintData, const GameViewModel& model);

  // Writes the file, and the history, unless ShouldSave says no, which fails the task at
  // once; the task ends with the progress file's result (a failed history write is
  // logged).
  platform::Task<Result<void>> Save(std::string pictureName, const PaintData* paintData,
                                    const GameViewModel& model) {
    return Saving(std::move(pictureName), paintData, model, false);
  }
  // The same, writing marks with nothing painted too (an undo that opened every cell again).
  platform::Task<Result<void>> SaveEvenUnpainted(std::string pictureName,
                                                 const PaintData* paintData,
                                                 const GameViewModel& model) {
    return Saving(std::move(pictureName), paintData, model, true);
  }

  platform::Task<Result<void>> Delete(std::string pictureName);

 private:
  void SaveHistory(const std::string& pictureName);
  platform::Task<Result<void>> Saving(std::string pictureName, const PaintData* paintData,
                                      const GameViewModel& model, bool evenUnpainted);

  platform::FileSystem& files;
  std::shared_ptr<Result<PaintHistory>> recorded;  // what the last Load read
  PaintHistory history;
};

}  // namespace tinfold::picture
