#include "picture/progress_store.hpp"

#include <utility>

#include "picture/file_limits.hpp"
#include "picture/progress_file.hpp"
#include "platform/log.hpp"

namespace tinfold::picture {

namespace {

void ReadProgress(platform::FileSystem& files, const std::string& path, std::size_t cellCount,
                  std::function<void(std::vector<std::uint8_t> process)> done) {
  files.ReadAll(
      path, MaxProgressFileBytes(cellCount),
      [&files, path, cellCount, done = std::move(done)](Result<platform::Bytes> bytes) mutable {
        Result<std::vector<std::uint8_t>> marks = std::unexpected(Error{});
        if (bytes) {
          marks = ProgressFile::Decode(*bytes, cellCount);
        } else if (bytes.error().Kind == ErrorKind::TooLarge) {
          marks = std::unexpected(bytes.error());
        } else {
          done(std::vector<std::uint8_t>(cellCount, 0));
          return;
        }
        if (marks) {
          done(std::move(*marks));
          return;
        }
        // The picture opens unpainted and its next save replaces the file: what the
        // player had is kept aside first, and the picture opens once it is.
        auto copy = ProgressStore::BrokenCopyPath(path);
        platform::LogError(path, " does not decode (", marks.error().Message,
                           "); the picture opens unpainted, the file is kept as ", copy);
        files.KeepAsBroken(path, [copy, cellCount, done = std::move(done)](Result<void> kept) {
          if (!kept) platform::LogError(copy, " not kept: ", kept.error().Message);
          done(std::vector<std::uint8_t>(cellCount, 0));
        });
      });
}

}  // namespace

void ProgressStore::Load(const std::string& pictureName, std::size_t cellCount,
                         std::function<void(std::vector<std::uint8_t> process)> done) {
  auto path = ProgressFile::PathFor(pictureName);
  if (!path) {
    done(std::vector<std::uint8_t>(cellCount, 0));
    return;
  }
  // The callbacks hold the file system and the slot, never the store, which may go first.
  auto slot = std::make_shared<Result<PaintHistory>>(Fail("no history read"));
  recorded = slot;
  files.ReadAll(
      *PaintHistory::PathFor(pictureName), MaxHistoryFileBytes(cellCount),
      [&files = files, slot, historyPath = *PaintHistory::PathFor(pictureName), path = *path,
       cellCount, done = std::move(done)](Result<platform::Bytes> bytes) mutable {
        // A missing history, or one that no longer matches the marks (a picture
        // painted again), is simply replaced: the progress file says what is painted.
        if (!bytes && bytes.error().Kind != ErrorKind::TooLarge) {
          return ReadProgress(files, path, cellCount, std::move(done));
        }
        if (bytes) *slot = PaintHistory::Decode(*bytes);
        if (bytes && *slot) return ReadProgress(files, path, cellCount, std::move(done));
        // A damaged one holds the only record of the painting order, which the next
        // save replaces: it is kept aside first, as a damaged progress file is.
        auto copy = ProgressStore::BrokenCopyPath(historyPath);
        platform::LogError(historyPath, " is refused (",
                           bytes ? slot->error().Message : bytes.error().Message,
                           "); the time-lapse starts anew, the file is kept as ", copy);
        files.KeepAsBroken(historyPath, [&files, copy, path, cellCount,
                                         done = std::move(done)](Result<void> kept) mutable {
          if (!kept) platform::LogError(copy, " not kept: ", kept.error().Message);
          ReadProgress(files, path, cellCount, std::move(done));
        });
      });
}

PaintHistory& ProgressStore::StartHistory(const PaintData& paintData) {
  const Result<PaintHistory> none = Fail("no history read");
  history = PaintHistory::ForPicture(recorded ? *recorded : none, paintData.Width, paintData.Height,
                                     paintData.Indexs, *paintData.Process);
  recorded.reset();
  history.ReserveForPainting();
  return history;
}

void ProgressStore::SaveHistory(const std::string& pictureName, std::function<void()> done) {
  auto path = PaintHistory::PathFor(pictureName);
  if (!path || history.Width() <= 0) {
    if (done) done();
    return;
  }
  files.WriteAll(*path, history.Encode(),
                 [path = *path, done = std::move(done)](Result<void> written) {
                   if (!written) {
                     platform::LogWarning(path, " not written: ", written.error().Message);
                   }
                   if (done) done();
                 });
}

bool ProgressStore::ShouldSave(const PaintData* paintData, const GameViewModel& model) {
  return paintData != nullptr && paintData->Process.has_value() && model.PaintedCount > 0;
}

bool ProgressStore::Save(const std::string& pictureName, const PaintData* paintData,
                         const GameViewModel& model, std::function<void(Result<void>)> done,
                         bool evenUnpainted) {
  const bool marks = paintData != nullptr && paintData->Process.has_value();
  if (!ShouldSave(paintData, model) && !(evenUnpainted && marks)) return false;
  auto path = ProgressFile::PathFor(pictureName);
  auto encoded = path ? ProgressFile::Encode(*paintData->Process)
                      : Result<std::vector<std::uint8_t>>(std::unexpected(path.error()));
  if (!encoded) {
    if (done) done(std::unexpected(encoded.error()));
    return true;
  }
  files.WriteAll(*path, std::move(*encoded), [done = std::move(done)](Result<void> written) {
    if (done) done(std::move(written));
  });
  SaveHistory(pictureName, {});
  return true;
}

void ProgressStore::Delete(const std::string& pictureName, std::function<void(Result<void>)> done) {
  auto path = ProgressFile::PathFor(pictureName);
  if (!path) {
    if (done) done(std::unexpected(path.error()));
    return;
  }
  files.Delete(*path, [done = std::move(done)](Result<void> deleted) {
    if (done) done(std::move(deleted));
  });
}

}  // namespace tinfold::picture
