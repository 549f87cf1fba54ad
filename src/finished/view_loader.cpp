/*
 * Loads a finished picture's record and its painting order in coroutines. LoadAsync picks the
 * source by the name; either loader fetches the bytes and passes them, or their error, through
 * Decode and then Logged, so a failure is logged and still reaches the caller. LoadOrderAsync
 * stands apart: it has no error result, since a missing history is itself an input to
 * ReplayOrder::For.
 */
#include "finished/view_loader.hpp"

#include <utility>

#include "picture/file_limits.hpp"
#include "platform/log.hpp"
#include "records/catalogue_container.hpp"
#include "records/constants.hpp"

namespace tinfold::finished {

namespace {

// Logged once, where the loader knows what it was loading.
Result<ViewData> Logged(const std::string& what, Result<ViewData> view) {
  if (!view) platform::LogWarning("view record of ", what, " not loaded: ", view.error().Message);
  return view;
}

}  // namespace

std::size_t ViewLoader::CataloguePosition(const content::GameData& data, const std::string& name) {
  return data.Pictures.IndexOf(name).value_or(data.Pictures.Size());
}

std::string ViewLoader::ImportPath(const std::string& pictureName) {
  return std::string(ImportFolder) + "/" + pictureName + ".bytes";
}

platform::Task<Result<ViewData>> ViewLoader::LoadAsync(const content::GameData& data,
                                                       const std::string& pictureName) {
  // Both are decided now: the task runs later, when it is awaited.
  if (content::Constants::IsImportName(pictureName)) return LoadImportAsync(pictureName);
  // This is a plain function, not a coroutine, so `data` is read before it returns and need not
  // outlive the call.
  return LoadDataAsync(CataloguePosition(data, pictureName), pictureName);
}

// The name is taken by value because the coroutine uses it after its awaits, when a caller's
// string may be gone.
platform::Task<Result<ViewData>> ViewLoader::LoadDataAsync(std::size_t position,
                                                           std::string pictureName) {
  auto container = co_await content::CatalogueContainer::OpenAsync(files, ContainerFile);
  if (!container) co_return Logged(pictureName, std::unexpected(container.error()));
  auto bytes = co_await container->ReadRecordBytesAsync(position);
  auto view = co_await Decode(std::move(bytes));
  co_return Logged(pictureName, std::move(view));
}

platform::Task<Result<ViewData>> ViewLoader::LoadImportAsync(std::string pictureName) {
  auto bytes = co_await files.ReadAll(ImportPath(pictureName), picture::MaxRecordFileBytes);
  auto view = co_await Decode(std::move(bytes));
  co_return Logged(pictureName, std::move(view));
}

platform::Task<std::shared_ptr<const ReplayOrder>> ViewLoader::LoadOrderAsync(
    std::string pictureName, ViewData view) {
  auto path = picture::PaintHistory::PathFor(pictureName);
  // This error stands when the name has no history path, so both cases reach the worker in the
  // same form.
  Result<platform::Bytes> bytes = Fail("no history");
  if (path) {
    // Widened before multiplying: 70000 x 70000 cells would not fit in 32 bits.
    const auto cells =
        static_cast<std::uint64_t>(view.Width) * static_cast<std::uint64_t>(view.Height);
    bytes = co_await files.ReadAll(*path, picture::MaxHistoryFileBytes(cells));
  }
  // The closure owns the view and the bytes, so the worker shares no data with this coroutine.
  auto work = [view = std::move(view), bytes = std::move(bytes)]() {
    auto recorded = bytes ? picture::PaintHistory::Decode(*bytes)
                          : Result<picture::PaintHistory>(std::unexpected(bytes.error()));
    return std::make_shared<const ReplayOrder>(ReplayOrder::For(view, recorded));
  };
  co_return co_await runner.Background(std::move(work));
}

platform::Task<Result<ViewData>> ViewLoader::Decode(Result<platform::Bytes> bytes) {
  if (!bytes) co_return std::unexpected(bytes.error());
  // The reader takes the header at once and copies the block for the worker.
  picture::BinaryReader reader(*bytes);
  // `bytes` and `reader` live in this coroutine's frame, so they last through the await.
  auto view = co_await ViewData::FromBinaryReaderAsync(reader, runner);
  co_return view;
}

}  // namespace tinfold::finished
