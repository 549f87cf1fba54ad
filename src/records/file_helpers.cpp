#include "records/file_helpers.hpp"

#include <exception>
#include <utility>

#include "platform/folders.hpp"
#include "platform/log.hpp"

namespace tinfold::content {

namespace {

void Finish(const FileHelpers::OnError& onError, const FileHelpers::OnDone& completed) {
  if (onError) onError();
  if (completed) completed();
}

// Hands bytes to onSuccess; an exception from it turns into the error step.
void Deliver(const std::string& what, platform::Bytes bytes, const FileHelpers::OnBytes& onSuccess,
             const FileHelpers::OnError& onError, const FileHelpers::OnDone& completed) {
  try {
    if (onSuccess) onSuccess(std::move(bytes));
  } catch (const std::exception& e) {
    platform::LogWarning("reading ", what, " failed: ", e.what());
    return Finish(onError, completed);
  }
  if (completed) completed();
}

}  // namespace

void FileHelpers::StreamingAssetsAsync(const std::string& path, OnBytes onSuccess, OnError onError,
                                       OnDone completed) {
  web.Get(packagedUrl + path, [path, onSuccess = std::move(onSuccess), onError = std::move(onError),
                               completed = std::move(completed)](platform::WebResult result) {
    if (!result) {
      platform::LogWarning("packaged file ", path, " cannot be read: ", result.error().Message);
      return Finish(onError, completed);
    }
    // A failing success step is the caller's to see: it is not turned into onError.
    if (onSuccess) onSuccess(std::move(result->Body));
    if (completed) completed();
  });
}

void FileHelpers::PersistentReadAsync(const std::string& path, OnBytes onSuccess, OnError onError,
                                      OnDone completed) {
  files.ReadAll(path, [path, onSuccess = std::move(onSuccess), onError = std::move(onError),
                       completed = std::move(completed)](Result<platform::Bytes> bytes) {
    if (!bytes) {
      platform::LogInfo("reading ", path, ": ", bytes.error().Message);
      return Finish(onError, completed);
    }
    Deliver(path, std::move(*bytes), onSuccess, onError, completed);
  });
}

void FileHelpers::PersistentWriteAsync(const std::string& path, platform::Bytes bytes,
                                       OnError onError, OnDone completed) {
  files.WriteAll(
      path, std::move(bytes),
      [path, onError = std::move(onError), completed = std::move(completed)](Result<void> written) {
        if (!written) {
          platform::LogWarning("writing ", path, " failed: ", written.error().Message);
          return Finish(onError, completed);
        }
        if (completed) completed();
      });
}

void FileHelpers::ReadAsync(const std::string& absolutePath, OnBytes onSuccess, OnError onError,
                            OnDone completed) {
  web.Get(platform::FileUrl(absolutePath),
          [onSuccess = std::move(onSuccess), onError = std::move(onError),
           completed = std::move(completed)](platform::WebResult result) {
            if (!result) {
              platform::LogWarning("a chosen file cannot be read: ", result.error().Message);
              return Finish(onError, completed);
            }
            Deliver("a chosen file", std::move(result->Body), onSuccess, onError, completed);
          });
}

}  // namespace tinfold::content
