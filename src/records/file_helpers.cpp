/*
 * Passes whole-file reads and writes on to the web client or the file system, and logs a failure
 * before handing it back. Packaged files and absolute paths go through web requests, the
 * persistent folder through the file system.
 */
#include "records/file_helpers.hpp"

#include <utility>

#include "platform/folders.hpp"
#include "platform/log.hpp"

namespace tinfold::content {

platform::Task<Result<platform::Bytes>> FileHelpers::StreamingAssetsAsync(std::string path) {
  auto result = co_await web.Get(packagedUrl + path);
  if (!result) {
    platform::LogWarning("packaged file ", path, " cannot be read: ", result.error().Message);
    co_return Fail(result.error().Message);
  }
  co_return std::move(result->Body);
}

platform::Task<Result<platform::Bytes>> FileHelpers::PersistentReadAsync(std::string path) {
  auto bytes = co_await files.ReadAll(path);
  if (bytes) co_return std::move(*bytes);
  platform::LogInfo("reading ", path, ": ", bytes.error().Message);
  // The error goes back whole, so the caller can still tell a missing file by its kind; the two
  // web reads pass on only the message.
  co_return std::unexpected(bytes.error());
}

platform::Task<Result<void>> FileHelpers::PersistentWriteAsync(std::string path,
                                                               platform::Bytes bytes) {
  auto written = co_await files.WriteAll(path, std::move(bytes));
  if (!written) platform::LogWarning("writing ", path, " failed: ", written.error().Message);
  co_return written;
}

platform::Task<Result<platform::Bytes>> FileHelpers::ReadAsync(std::string absolutePath) {
  auto result = co_await web.Get(platform::FileUrl(absolutePath));
  if (!result) {
    // Unlike the other log lines here, this one leaves out the path.
    platform::LogWarning("a chosen file cannot be read: ", result.error().Message);
    co_return Fail(result.error().Message);
  }
  co_return std::move(result->Body);
}

}  // namespace tinfold::content
