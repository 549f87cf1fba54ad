#include "picture/progress_store.hpp"

#include <utility>

#include "picture/file_limits.hpp"
#include "picture/progress_file.hpp"
#include "platform/log.hpp"

namespace tinfold::picture {

namespace {

platform::Task<std::vector<std::uint8_t>> Unpainted(std::size_t cellCount) {
  co_return std::vector<std::uint8_t>(cellCount, 0);
}

platform::Task<std::vector<std::uint8_t>> ReadProgress(platform::FileSystem& files,
                                                       std::string path, std::size_t cellCount) {
  auto bytes = co_await files.ReadAll(path, MaxProgressFileBytes(cellCount));
  Result<std::vector<std::uint8_t>> marks = std::unexpected(Error{});
  if (bytes) {
    marks = ProgressFile::Decode(*bytes, cellCount);
  } else if (bytes.error().Kind == ErrorKind::TooLarge) {
    marks = std::unexpected(bytes.error());
  } else {
    co_return std::vector<std::uint8_t>(cellCount, 0);
  }
  if (marks) co_return std::move(*marks);
  // The picture opens unpainted and its next save replaces the file: what the
  // player had is kept aside first, and the picture opens once it is.
  auto copy = ProgressStore::BrokenCopyPath(path);
  platform::LogError(path, " does not decode (", marks.error().Message,
                     "); the picture opens unpainted, the file is kept as ", copy);
  auto kept = co_await files.KeepAsBroken(path);
  if (!kept) platform::LogError(copy, " not kept: ", kept.error().Message);
  co_return std::vector<std::uint8_t>(cellCount, 0);
}

platform::Task<std::vector<std::uint8_t>> Loading(platform::FileSystem& files,
                                                  std::shared_ptr<Result<PaintHistory>> slot,
                                                  std::string historyPath, std::string path,
                                                  std::size_t cellCount) {
  auto bytes = co_await files.ReadAll(historyPath, MaxHistoryFileBytes(cellCount));
  // A missing history, or one that no longer matches the marks (a picture painted
  // again), is simply replaced: the progress file says what is painted.
  if (bytes) *slot = PaintHistory::Decode(*bytes);
  const bool damaged = bytes ? !*slot : bytes.error().Kind == ErrorKind::TooLarge;
  if (damaged) {
    // A damaged one holds the only record of the painting order, which the next save
    // replaces: it is kept aside first, as a damaged progress file is.
    auto copy = ProgressStore::BrokenCopyPath(historyPath);
    platform::LogError(historyPath, " is refused (",
                       bytes ? slot->error().Message : bytes.error().Message,
                       "); the time-lapse starts anew, the file is kept as ", copy);
    auto kept = co_await files.KeepAsBroken(historyPath);
    if (!kept) platform::LogError(copy, " not kept: ", kept.error().Message);
  }
  co_return co_await ReadProgress(files, std::move(path), cellCount);
}

}  // namespace

platform::Task<std::vector<std::uint8_t>> ProgressStore::Load(std::string pictureName,
                                                              std::size_t cellCount) {
  auto path = ProgressFile::PathFor(pictureName);
  if (!path) return Unpainted(cellCount);
  auto slot = std::make_shared<Result<PaintHistory>>(Fail("no history read"));
  recorded = slot;
  return Loading(files, std::move(slot), *PaintHistory::PathFor(pictureName), *path, cellCount);
}

// Needs paintData.Process to hold marks, as it is dereferenced unchecked. The returned reference
// is to the store's own member, which the next call replaces.
PaintHistory& ProgressStore::StartHistory(const PaintData& paintData) {
  const Result<PaintHistory> none = Fail("no history read");
  history = PaintHistory::ForPicture(recorded ? *recorded : none, paintData.Width, paintData.Height,
                                     paintData.Indexs, *paintData.Process);
  // The loaded history serves one start only; another call without a new Load begins from `none`.
  recorded.reset();
  history.ReserveForPainting();
  return history;
}

void ProgressStore::SaveHistory(const std::string& pictureName) {
  auto path = PaintHistory::PathFor(pictureName);
  if (!path || history.Width() <= 0) return;
  // Not awaited: the progress file's result is the save's.
  files.WriteAll(*path, history.Encode(), [path = *path](Result<void> written) {
    if (!written) platform::LogWarning(path, " not written: ", written.error().Message);
  });
}

bool ProgressStore::ShouldSave(const PaintData* paintData, const GameViewModel& model) {
  return paintData != nullptr && paintData->Process.has_value() && model.PaintedCount > 0;
}

platform::Task<Result<void>> ProgressStore::Saving(std::string pictureName,
                                                   const PaintData* paintData,
                                                   const GameViewModel& model, bool evenUnpainted) {
  const bool marks = paintData != nullptr && paintData->Process.has_value();
  if (!ShouldSave(paintData, model) && !(evenUnpainted && marks)) {
    co_return Fail("nothing to save");
  }
  auto path = ProgressFile::PathFor(pictureName);
  auto encoded = path ? ProgressFile::Encode(*paintData->Process)
                      : Result<std::vector<std::uint8_t>>(std::unexpected(path.error()));
  if (!encoded) co_return std::unexpected(encoded.error());
  // The history's write starts behind the progress file's and is not waited for.
  platform::StartedTask<Result<void>> written(files.WriteAll(*path, std::move(*encoded)));
  SaveHistory(pictureName);
  co_return co_await written;
}

platform::Task<Result<void>> ProgressStore::Delete(std::string pictureName) {
  auto path = ProgressFile::PathFor(pictureName);
  if (!path) co_return std::unexpected(path.error());
  co_return co_await files.Delete(*path);
}

}  // namespace tinfold::picture
