#include "picture/progress_store.hpp"

#include <utility>

#include "picture/progress_file.hpp"

namespace tinfold::picture {

void ProgressStore::Load(const std::string& pictureName, std::size_t cellCount,
                         std::function<void(std::vector<std::uint8_t> process)> done) {
  auto path = ProgressFile::PathFor(pictureName);
  if (!path) {
    done(std::vector<std::uint8_t>(cellCount, 0));
    return;
  }
  files.ReadAll(*path, [cellCount, done = std::move(done)](Result<platform::Bytes> bytes) {
    if (!bytes) {
      done(std::vector<std::uint8_t>(cellCount, 0));
      return;
    }
    done(ProgressFile::DecodeOrBlank(*bytes, cellCount));
  });
}

bool ProgressStore::ShouldSave(const PaintData* paintData, const GameViewModel& model) {
  return paintData != nullptr && paintData->Process.has_value() && model.PaintedCount > 0;
}

bool ProgressStore::Save(const std::string& pictureName, const PaintData* paintData,
                         const GameViewModel& model, std::function<void(Result<void>)> done) {
  if (!ShouldSave(paintData, model)) return false;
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
